"""Rows of an options screen: a caption and a row of choice buttons, each with its own
indicator (a lit strip along its foot, shown by the options component for the chosen
one), and a caption with a slider. Shared by the garage's options and the driving
scene's menu."""
from . import ui
from .scene import set_active

CHOICE = [0.14, 0.15, 0.19, 1]
LIT = [1.0, 0.54, 0.11, 1]


def choice_row(parent, name, caption, y, choices, click, left=24, caption_w=230, button_w=150, gap=10, height=44,
               font=16):
    """choices: [(text, actions)]; returns {text: indicator entity}. The row is a child
    node called name, y measured down from the parent's top."""
    row = ui.node(parent, name, "tl", (left, y), (caption_w + len(choices) * (button_w + gap), height), pivot=(0, 1))
    ui.label(row, "Caption", caption, "ml", (0, 0), (caption_w - 10, height), 18, ui.DIM, ui.LEFT, True,
             pivot=(0, 0.5))
    out = {}
    for k, (text, actions) in enumerate(choices):
        b = ui.button(row, "Choice%d" % k, text, "ml", (caption_w + k * (button_w + gap), 0), (button_w, height),
                      [click] + list(actions), CHOICE, font, pivot=(0, 0.5))
        lit = ui.panel(b, "Selected", "bc", (0, 0), (button_w, 5), LIT, active=False, pivot=(0.5, 0))
        lit.get("Image").set(raycastTarget=False)
        out[text] = lit
    return out


def slider_row(parent, name, caption, y, lo, hi, value, actions, left=24, caption_w=230, width=400, height=44):
    """A caption and a slider; returns the slider's entity."""
    row = ui.node(parent, name, "tl", (left, y), (caption_w + width, height), pivot=(0, 1))
    ui.label(row, "Caption", caption, "ml", (0, 0), (caption_w - 10, height), 18, ui.DIM, ui.LEFT, True,
             pivot=(0, 0.5))
    return ui.slider(row, "Slider", "ml", (caption_w, 0), (width, 24), lo, hi, value, actions, pivot=(0, 0.5))


def self_lit(row):
    """A row (as choice_row returns it) whose operations show no indicator: each choice
    lights itself and puts out the others when pressed."""
    for lit in row.values():
        button = lit.parent.get("Button")
        button.fields["onClick"] = button.fields["onClick"] + [set_active(o, o is lit) for o in row.values()]
