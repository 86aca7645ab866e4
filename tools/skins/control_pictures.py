"""The pictures of the skinned controls: buttons, check boxes, radio boxes,
slider bars, tabs, panels and the frames of the skin choice.

`control_pictures(tones)` gives {file name: Canvas}; the scale margins that
skin.xml gives each nine-patch are in skin_xml.py.
"""

from pictures import (Canvas, circle, difference, inset, mix, outline, polyline, rounded_rect, vertical_gradient,
                      with_alpha)

WHITE = (255, 255, 255)


def framed(canvas, shape, border, paint, width=1.0):
    """`shape` filled with `paint` inside a border of `width` pixels."""
    canvas.fill(shape, border)
    canvas.fill(inset(shape, width), paint)


def button(tones, state):
    canvas = Canvas(24, 24)
    body = rounded_rect(0.5, 0.5, 23.5, 22.5, 5)
    canvas.shadow(rounded_rect(0.5, 1.5, 23.5, 23.0, 5), tones.shadow, 1.5)
    tops = {"normal": (tones.buttonTop, tones.buttonBottom), "hover": (tones.buttonHoverTop, tones.buttonHoverBottom),
            "down": (tones.buttonDownTop, tones.buttonDownBottom), "disabled": (tones.buttonTop, tones.buttonBottom)}
    top, bottom = tops[state]
    border = mix(tones.border, tones.accent, 0.55) if state == "hover" else tones.border
    framed(canvas, body, border, vertical_gradient(top, bottom, 1, 22))
    if state in ("normal", "hover"):
        # A light line under the top edge.
        canvas.fill(difference(inset(body, 1.0), rounded_rect(1.5, 2.5, 22.5, 23, 4)),
                    with_alpha(tones.borderLight, 120 if tones.dark else 200))
    if state == "disabled":
        return faded(canvas, 0.5)
    return canvas


def faded(canvas, opacity):
    for pixel in canvas.pixels:
        pixel[3] *= opacity
    return canvas


def check_box(tones, checked, state):
    """A 16 x 16 box; state is normal, hover, down or disabled."""
    canvas = Canvas(16, 16)
    box = rounded_rect(1, 1, 15, 15, 3.5)
    if checked:
        fill = mix(tones.accent, (0, 0, 0), 0.15) if state == "down" else (
            tones.accentLight if state == "hover" else tones.accent)
        framed(canvas, box, mix(fill, (0, 0, 0), 0.2), fill)
        canvas.fill(polyline([(4.2, 8.2), (6.9, 10.9), (11.8, 5.2)], 1.9), WHITE)
    else:
        border = tones.accent if state == "hover" else tones.inputBorder
        fill = mix(tones.listBack, tones.border, 0.35) if state == "down" else tones.listBack
        framed(canvas, box, border, fill)
    return faded(canvas, 0.45) if state == "disabled" else canvas


def radio_box(tones, checked, state):
    canvas = Canvas(16, 16)
    ring = circle(8, 8, 7)
    if checked:
        fill = mix(tones.accent, (0, 0, 0), 0.15) if state == "down" else (
            tones.accentLight if state == "hover" else tones.accent)
        framed(canvas, ring, mix(fill, (0, 0, 0), 0.2), fill)
        canvas.fill(circle(8, 8, 2.8), WHITE)
    else:
        border = tones.accent if state == "hover" else tones.inputBorder
        fill = mix(tones.listBack, tones.border, 0.35) if state == "down" else tones.listBack
        framed(canvas, ring, border, fill)
    return faded(canvas, 0.45) if state == "disabled" else canvas


def slider_track(tones, filled, disabled):
    """24 x 22: a 6 pixel bar across the middle."""
    canvas = Canvas(24, 22)
    bar = rounded_rect(0.5, 8, 23.5, 14, 3)
    if filled:
        canvas.fill(bar, vertical_gradient(tones.accentLight, tones.accent, 8, 14))
    else:
        well = mix(tones.panelBack, (0, 0, 0), 0.35) if tones.dark else mix(tones.panelBack, (0, 0, 0), 0.13)
        framed(canvas, bar, mix(well, (0, 0, 0), 0.12), well)
    return faded(canvas, 0.45) if disabled else canvas


def slider_knob(tones, state):
    """20 x 20: a round knob with a soft shadow."""
    canvas = Canvas(20, 20)
    canvas.shadow(circle(10, 10.8, 7.8), tones.shadow, 2.0)
    knob = circle(10, 9.8, 7.5)
    border = tones.accent if state in ("hover", "drag") else tones.border
    top, bottom = ((tones.buttonDownTop, tones.buttonDownBottom) if state == "drag"
                   else (tones.buttonHoverTop, tones.buttonHoverBottom))
    framed(canvas, knob, border, vertical_gradient(top, bottom, 2.3, 17.3), 1.2)
    canvas.fill(circle(10, 9.8, 2.2), tones.accent if state != "disabled" else tones.border)
    return faded(canvas, 0.5) if state == "disabled" else canvas


def tab(tones, state):
    """24 x 24 pills: the active tab filled with the accent."""
    canvas = Canvas(24, 24)
    pill = rounded_rect(0.5, 0.5, 23.5, 23.5, 6)
    if state == "active":
        canvas.fill(pill, vertical_gradient(tones.accentLight, tones.accent, 0, 24))
    elif state == "activeHover":
        canvas.fill(pill, vertical_gradient(mix(tones.accentLight, WHITE, 0.15), tones.accentLight, 0, 24))
    else:
        canvas.fill(pill, with_alpha(tones.panelText, 26))
    return canvas


def tab_strip(tones):
    canvas = Canvas(24, 24)
    well = mix(tones.headerBack, (0, 0, 0), 0.12) if tones.dark else tones.headerBack
    framed(canvas, rounded_rect(0.5, 0.5, 23.5, 23.5, 8), mix(well, (0, 0, 0), 0.08), well)
    return canvas


def panel(tones):
    """24 x 24: the content area of a tab view, a rounded raised panel."""
    canvas = Canvas(24, 24)
    canvas.shadow(rounded_rect(0.5, 1.0, 23.5, 23.5, 6), tones.shadow, 1.2)
    framed(canvas, rounded_rect(0.5, 0.5, 23.5, 23.0, 6), tones.border, tones.panelBack)
    return canvas


def text_frame(tones):
    """16 x 16: the flat inset frame of a text area."""
    canvas = Canvas(16, 16)
    shape = rounded_rect(0.5, 0.5, 15.5, 15.5, 4)
    framed(canvas, shape, tones.inputBorder, tones.listBack)
    canvas.fill(difference(inset(shape, 1.0), rounded_rect(1.5, 2.5, 14.5, 16, 3)), with_alpha((0, 0, 0), 22))
    return canvas


def thumbnail_frame(tones, selected):
    """24 x 24: the frame around a skin's thumbnail in the skin choice."""
    canvas = Canvas(24, 24)
    shape = rounded_rect(0.5, 0.5, 23.5, 23.5, 7)
    if selected:
        canvas.fill(shape, with_alpha(tones.accent, 46))
        canvas.fill(outline(inset(shape, 1.0), 2.0), tones.accent)
    else:
        canvas.fill(shape, with_alpha(tones.panelText, 16))
        canvas.fill(outline(inset(shape, 0.5), 1.0), with_alpha(tones.panelText, 60))
    return canvas


def control_pictures(tones):
    pictures = {}
    for state in ("normal", "hover", "down", "disabled"):
        pictures["button_%s" % state] = button(tones, state)
        pictures["check_on_%s" % state] = check_box(tones, True, state)
        pictures["check_off_%s" % state] = check_box(tones, False, state)
        pictures["radio_on_%s" % state] = radio_box(tones, True, state)
        pictures["radio_off_%s" % state] = radio_box(tones, False, state)
    for state in ("normal", "hover", "drag", "disabled"):
        pictures["slider_knob_%s" % state] = slider_knob(tones, state)
    pictures["slider_track"] = slider_track(tones, False, False)
    pictures["slider_track_disabled"] = slider_track(tones, False, True)
    pictures["slider_fill"] = slider_track(tones, True, False)
    pictures["slider_fill_disabled"] = slider_track(tones, True, True)
    pictures["tab_active"] = tab(tones, "active")
    pictures["tab_active_hover"] = tab(tones, "activeHover")
    pictures["tab_hover"] = tab(tones, "hover")
    pictures["tab_strip"] = tab_strip(tones)
    pictures["panel"] = panel(tones)
    pictures["text_frame"] = text_frame(tones)
    pictures["thumbnail_frame_hover"] = thumbnail_frame(tones, False)
    pictures["thumbnail_frame_selected"] = thumbnail_frame(tones, True)
    return pictures
