"""Interface building blocks: panels, labels, buttons, bars and sliders on a screen-space
canvas laid out in reference units (1280 x 720, y up)."""
from scenegen import call

ANCHORS = {
    "tl": (0, 1), "tc": (0.5, 1), "tr": (1, 1),
    "ml": (0, 0.5), "mc": (0.5, 0.5), "mr": (1, 0.5),
    "bl": (0, 0), "bc": (0.5, 0), "br": (1, 0),
}

# Text alignment (TextAnchor): 3 middle left, 4 middle centre, 5 middle right.
LEFT, CENTRE, RIGHT = 3, 4, 5

PANEL = [0.05, 0.06, 0.08, 0.82]
PANEL_LIGHT = [0.12, 0.13, 0.16, 0.9]
ORANGE = [1.0, 0.54, 0.11, 1]
GREEN = [0.16, 0.66, 0.3, 1]
BLUE = [0.16, 0.42, 0.85, 1]
GREY = [0.25, 0.27, 0.31, 1]
RED = [0.78, 0.16, 0.14, 1]
WHITE = [1, 1, 1, 1]
DIM = [0.7, 0.72, 0.76, 1]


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


def node(parent, name, anchor="mc", pos=(0, 0), size=(100, 100), pivot=None, active=True):
    e = parent.child(name, active=active)
    return place(e, anchor, pos, size, pivot)


def panel(parent, name, anchor, pos, size, color=None, active=True, pivot=None, sprite=None):
    e = node(parent, name, anchor, pos, size, pivot, active)
    f = {"color": color or PANEL}
    if sprite:
        f["sprite"] = sprite
    e.add("Image", **f)
    return e


def label(parent, name, text, anchor="mc", pos=(0, 0), size=(200, 30), font=18, color=None, align=CENTRE,
          bold=False, pivot=None, active=True):
    e = node(parent, name, anchor, pos, size, pivot, active)
    f = dict(text=text, fontSize=font, color=color or WHITE, alignment=align, raycastTarget=False,
             horizontalOverflow=1)
    if bold:
        f["fontStyle"] = 1
    e.add("Text", **f)
    return e


def button(parent, name, text, anchor, pos, size, actions, color=None, font=18, text_color=None, active=True,
           pivot=None, bold=True):
    e = node(parent, name, anchor, pos, size, pivot, active)
    e.add("Image", color=color or GREY)
    e.add("Button", onClick=list(actions))
    if text:
        t = e.child("Label")
        place(t, "stretch")
        f = dict(text=text, fontSize=font, color=text_color or WHITE, alignment=CENTRE, raycastTarget=False,
                 horizontalOverflow=1)
        if bold:
            f["fontStyle"] = 1
        t.add("Text", **f)
    return e


def accent(parent, name, anchor, pos, size, color=None):
    return panel(parent, name, anchor, pos, size, color or ORANGE)


def bar(parent, name, anchor, pos, size, max_value, fill=None):
    """A stat bar: a slider nobody can drag, its fill stretched to the value."""
    e = node(parent, name, anchor, pos, size)
    e.add("Image", color=[0.16, 0.17, 0.2, 1], raycastTarget=False)
    area = e.child("FillArea")
    place(area, "stretch", size=(-4, -4))
    f = area.child("Fill")
    f.add("RectTransformUI", anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5], anchoredPosition=[0, 0],
          sizeDelta=[0, 0])
    f.add("Image", color=fill or ORANGE, raycastTarget=False)
    e.add("Slider", minValue=0, maxValue=max_value, interactable=False, fillRect=f)
    return e


def slider(parent, name, anchor, pos, size, lo, hi, value, actions, fill=None, interactable=True):
    e = node(parent, name, anchor, pos, size)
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


def input_field(parent, name, anchor, pos, size, text, actions=None, limit=0, placeholder="", font=20, end_edit=None):
    e = node(parent, name, anchor, pos, size)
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
               raycastTarget=False, fontStyle=2, horizontalOverflow=1)
    f = dict(text=text, textComponent=tc, characterLimit=limit, onValueChanged=list(actions or []))
    if ph is not None:
        f["placeholder"] = ph
    if end_edit:
        f["onEndEdit"] = list(end_edit)
    e.add("InputField", **f)
    return e


def toggle_pair(parent, name, anchor, pos, size, on_text, off_text, on_actions, off_actions, color=None, font=18):
    """Two buttons in one place: pressing one runs its actions and shows the other (lit)."""
    a = button(parent, name + "On", on_text, anchor, pos, size, [], color, font)
    b = button(parent, name + "Off", off_text, anchor, pos, size, [], ORANGE, font, active=False)
    a.get("Button").fields["onClick"] = list(on_actions) + [call(a, "SetActive", False), call(b, "SetActive", True)]
    b.get("Button").fields["onClick"] = list(off_actions) + [call(b, "SetActive", False), call(a, "SetActive", True)]
    return a, b
