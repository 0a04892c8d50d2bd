"""Interface building blocks: canvases (screen HUDs and world-space panels), panels,
labels, images, buttons, bars, sliders, input fields, dialogs and title bars, laid out in
reference units (1280 x 720 for a screen canvas, y up) by anchor, offset, size and pivot.

    hud = ui.screen_canvas(scene, "DriveCanvas", sorting_order=2)
    ui.canvas_group(hud)
    ui.button(hud, "Map", "MAP", "tr", (-16, -16), (120, 48), [call(rig, "MaxMapCameraLocation.ActiveMAxiMap")],
              pivot=(1, 1))

Anchors are named by row and column: t/m/b and l/c/r ("tl" top-left, "mc" centre,
"br" bottom-right), or "stretch" to fill the parent. The pivot defaults to the anchor,
so an offset measures from the matching corner or edge inwards."""
from .scene import call

ANCHORS = {
    "tl": (0, 1), "tc": (0.5, 1), "tr": (1, 1),
    "ml": (0, 0.5), "mc": (0.5, 0.5), "mr": (1, 0.5),
    "bl": (0, 0), "bc": (0.5, 0), "br": (1, 0),
}

# Text alignment (TextAnchor): 3 middle left, 4 middle centre, 5 middle right.
LEFT, CENTRE, RIGHT = 3, 4, 5
# Text.fontStyle
BOLD, ITALIC = 1, 2

# The game's interface colours.
PANEL = [0.05, 0.06, 0.08, 0.82]
PANEL_LIGHT = [0.12, 0.13, 0.16, 0.9]
BAR = [0.03, 0.035, 0.05, 0.78]        # title bars along the top
DIALOG = [0.04, 0.05, 0.07, 0.95]     # dialogs over the screen
ORANGE = [1.0, 0.54, 0.11, 1]
GREEN = [0.16, 0.66, 0.3, 1]
BLUE = [0.16, 0.42, 0.85, 1]
GREY = [0.25, 0.27, 0.31, 1]
RED = [0.78, 0.16, 0.14, 1]
WHITE = [1, 1, 1, 1]
DIM = [0.7, 0.72, 0.76, 1]

REFERENCE = (1280, 720)


def _new(parent, name, **kw):
    """A child of an entity, or a root entity of a scene or prefab."""
    if hasattr(parent, "child"):
        return parent.child(name, **kw)
    return parent.entity(name, **kw)


# ---- canvases -------------------------------------------------------------------------------

def screen_canvas(parent, name, sorting_order=0, active=True, reference=REFERENCE, match=0.5, layer="UI"):
    """A canvas over the whole screen that scales with the screen size from the reference
    resolution (match 0 follows the width, 1 the height); higher sorting orders draw on
    top. parent is a scene (a root canvas) or an entity (a car's own controls)."""
    e = _new(parent, name, layer=layer, active=active)
    e.add("Canvas", scaleMode=1, referenceResolution=list(reference), matchWidthOrHeight=match,
          sortingOrder=sorting_order)
    return place(e, "stretch")


def world_canvas(parent, name, size, pos=(0, 0, 0), rot=None, metres_per_unit=0.01, active=True, layer="UI"):
    """A canvas standing in the scene (a sign, a screen in a room): size in canvas units,
    shown at metres_per_unit metres each."""
    s = metres_per_unit
    e = _new(parent, name, layer=layer, active=active, position=list(pos), rotation=list(rot) if rot else None,
             scale=[s, s, s])
    e.add("Canvas", renderMode=2)
    return place(e, "mc", (0, 0), size)


def canvas_group(e, alpha=1, interactable=True, blocks_raycasts=True):
    """Fades and blocks a whole tree of controls at once (the HUD's hide and show)."""
    e.add("CanvasGroup", alpha=alpha, interactable=interactable, blocksRaycasts=blocks_raycasts)
    return e


# ---- layout -----------------------------------------------------------------------------------

def place(e, anchor="mc", pos=(0, 0), size=(100, 100), pivot=None):
    if anchor == "stretch":
        e.add("RectTransformUI", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
              anchoredPosition=[0, 0], sizeDelta=[size[0], size[1]] if size != (100, 100) else [0, 0])
        return e
    a = ANCHORS[anchor]
    p = pivot if pivot is not None else a
    e.add("RectTransformUI", anchorMin=list(a), anchorMax=list(a), pivot=list(p), anchoredPosition=list(pos),
          sizeDelta=list(size))
    return e


def set_pivot(e, pivot):
    e.get("RectTransformUI").fields["pivot"] = list(pivot)
    return e


def cell(index, columns, origin, step):
    """The offset of the index-th item of a grid filled row by row: origin plus step per
    column and per row (a negative y step runs down the screen)."""
    row, col = divmod(index, columns)
    return (origin[0] + col * step[0], origin[1] + row * step[1])


def node(parent, name, anchor="mc", pos=(0, 0), size=(100, 100), pivot=None, active=True):
    e = _new(parent, name, active=active)
    return place(e, anchor, pos, size, pivot)


# ---- widgets ----------------------------------------------------------------------------------

def panel(parent, name, anchor, pos, size, color=None, active=True, pivot=None, sprite=None):
    e = node(parent, name, anchor, pos, size, pivot, active)
    f = {"color": color or PANEL}
    if sprite:
        f["sprite"] = sprite
    e.add("Image", **f)
    return e


def image(parent, name, sprite, anchor="mc", pos=(0, 0), size=(64, 64), color=None, pivot=None, active=True,
          touchable=False):
    """A picture (an icon, the map) that lets touches through unless touchable."""
    e = node(parent, name, anchor, pos, size, pivot, active)
    f = {}
    if color is not None:
        f["color"] = color
    f["sprite"] = sprite
    if not touchable:
        f["raycastTarget"] = False
    e.add("Image", **f)
    return e


def label(parent, name, text, anchor="mc", pos=(0, 0), size=(200, 30), font=18, color=None, align=CENTRE,
          bold=False, pivot=None, active=True):
    e = node(parent, name, anchor, pos, size, pivot, active)
    f = dict(text=text, fontSize=font, color=color or WHITE, alignment=align, raycastTarget=False,
             horizontalOverflow=1)
    if bold:
        f["fontStyle"] = BOLD
    e.add("Text", **f)
    return e


def button(parent, name, text, anchor, pos, size, actions, color=None, font=18, text_color=None, active=True,
           pivot=None, bold=True, sprite=None):
    """A button running actions (event bindings) when pressed; its text is a child
    "Label" that fills it, and sprite, when given, is its picture."""
    e = node(parent, name, anchor, pos, size, pivot, active)
    f = {"color": color or GREY}
    if sprite:
        f["sprite"] = sprite
    e.add("Image", **f)
    e.add("Button", onClick=list(actions))
    if text:
        t = e.child("Label")
        place(t, "stretch")
        f = dict(text=text, fontSize=font, color=text_color or WHITE, alignment=CENTRE, raycastTarget=False,
                 horizontalOverflow=1)
        if bold:
            f["fontStyle"] = BOLD
        t.add("Text", **f)
    return e


def accent(parent, name, anchor, pos, size, color=None):
    """A thin strip of colour (under a title bar, along a dialog's top)."""
    return panel(parent, name, anchor, pos, size, color or ORANGE)


def title_bar(parent, title, title_name="Title", name="TopBar", width=REFERENCE[0], height=64):
    """The bar along the top of a screen: dark, an accent line at its foot and the title
    at its left."""
    top = panel(parent, name, "tc", (0, 0), (width, height), BAR)
    accent(top, "Accent", "bc", (0, 0), (width, 3))
    label(top, title_name, title, "ml", (24, 0), (300, 40), 22, ORANGE, LEFT, True, pivot=(0, 0.5))
    return top


def dialog(parent, name, size, title, accent_color=None, title_y=-50, active=False):
    """A box in the middle of the screen with an accent line and a title; the caller adds
    its text and buttons."""
    d = panel(parent, name, "mc", (0, 0), size, DIALOG, active=active)
    accent(d, "Accent", "tc", (0, 0), (size[0], 4), accent_color)
    label(d, "Title", title, "tc", (0, title_y), (size[0] - 40, 40), 28, WHITE, CENTRE, True)
    return d


def bar(parent, name, anchor, pos, size, max_value, fill=None, pivot=None):
    """A stat bar: a slider nobody can drag, its fill stretched to the value."""
    e = node(parent, name, anchor, pos, size, pivot)
    e.add("Image", color=[0.16, 0.17, 0.2, 1], raycastTarget=False)
    area = e.child("FillArea")
    place(area, "stretch", size=(-4, -4))
    f = area.child("Fill")
    f.add("RectTransformUI", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], anchoredPosition=[0, 0],
          sizeDelta=[0, 0])
    f.add("Image", color=fill or ORANGE, raycastTarget=False)
    e.add("Slider", minValue=0, maxValue=max_value, interactable=False, fillRect=f)
    return e


def slider(parent, name, anchor, pos, size, lo, hi, value, actions, fill=None, interactable=True, pivot=None):
    e = node(parent, name, anchor, pos, size, pivot)
    e.add("Image", color=[0.16, 0.17, 0.2, 1])
    area = e.child("FillArea")
    place(area, "stretch", size=(-6, -6))
    f = area.child("Fill")
    f.add("RectTransformUI", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], anchoredPosition=[0, 0],
          sizeDelta=[0, 0])
    f.add("Image", color=fill or ORANGE, raycastTarget=False)
    handle_area = e.child("HandleArea")
    place(handle_area, "stretch", size=(-14, 0))
    hnd = handle_area.child("Handle")
    hnd.add("RectTransformUI", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
            sizeDelta=[14, 8])
    hnd.add("Image", color=WHITE if interactable else [0.6, 0.6, 0.65, 1], raycastTarget=False)
    e.add("Slider", minValue=lo, maxValue=hi, value=value, fillRect=f, handleRect=hnd, interactable=interactable,
          onValueChanged=list(actions))
    return e


def input_field(parent, name, anchor, pos, size, text, actions=None, limit=0, placeholder="", font=20, end_edit=None,
                pivot=None):
    e = node(parent, name, anchor, pos, size, pivot)
    e.add("Image", color=[0.92, 0.93, 0.95, 1])
    t = e.child("Text")
    place(t, "stretch", size=(-16, -6))
    tc = t.add("Text", text=text, fontSize=font, color=[0.05, 0.05, 0.07, 1], alignment=LEFT, raycastTarget=False,
               horizontalOverflow=1)
    ph = None
    if placeholder:
        ph = e.child("Placeholder")
        place(ph, "stretch", size=(-16, -6))
        ph.add("Text", text=placeholder, fontSize=font, color=[0.45, 0.46, 0.5, 1], alignment=LEFT,
               raycastTarget=False, fontStyle=ITALIC, horizontalOverflow=1)
    f = dict(text=text, textComponent=tc, characterLimit=limit, onValueChanged=list(actions or []))
    if ph is not None:
        f["placeholder"] = ph
    if end_edit:
        f["onEndEdit"] = list(end_edit)
    e.add("InputField", **f)
    return e


def toggle_pair(parent, name, anchor, pos, size, on_text, off_text, on_actions, off_actions, color=None, font=18,
                pivot=None):
    """Two buttons in one place: pressing one runs its actions and shows the other (lit)."""
    a = button(parent, name + "On", on_text, anchor, pos, size, [], color, font, pivot=pivot)
    b = button(parent, name + "Off", off_text, anchor, pos, size, [], ORANGE, font, active=False, pivot=pivot)
    a.get("Button").fields["onClick"] = list(on_actions) + [call(a, "SetActive", False), call(b, "SetActive", True)]
    b.get("Button").fields["onClick"] = list(off_actions) + [call(b, "SetActive", False), call(a, "SetActive", True)]
    return a, b
