"""The 24 x 24 glyphs of the main window's picture buttons, in dark ink with
a soft light halo, so that they read on light and on dark button faces.

Each glyph is a list of (shape, paint key) pairs on a 24 x 24 grid; the keys
are "ink" (the palette's text on panels), "accent", "panel" (the panel's
background, to cut shapes apart) and "red".
"""

import math

from pictures import Canvas, circle, inset, intersection, outline, polygon, polyline, rounded_rect, segment

SIZE = 24
LINE = 1.8
RED = (222, 62, 52)


def mirrored(shape):
    return lambda x, y: shape(SIZE - x, y)


def arc(cx, cy, radius, width, start, end):
    """The part of a circle's line from angle `start` to `end` (degrees,
    clockwise on the screen, 0 pointing right), with round ends."""
    a0, a1 = math.radians(start), math.radians(end)
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (a0, a1)]

    def distance(x, y):
        angle = math.atan2(y - cy, x - cx)
        while angle < a0:
            angle += 2 * math.pi
        if angle <= a1:
            return abs(math.hypot(x - cx, y - cy) - radius) - width / 2.0
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2.0
    return distance


def arrow_head(tip_x, tip_y, direction_degrees, length=4.6, half_width=4.0):
    """A filled triangle pointing in the given direction with its tip at (tip_x, tip_y)."""
    a = math.radians(direction_degrees)
    dx, dy = math.cos(a), math.sin(a)
    base_x, base_y = tip_x - dx * length, tip_y - dy * length
    return polygon([(tip_x, tip_y), (base_x - dy * half_width, base_y + dx * half_width),
                    (base_x + dy * half_width, base_y - dx * half_width)])


def rotate_arrow(around_picture):
    """A clockwise arrow, three quarters of a circle; optionally round a small picture."""
    radius = 7.5
    end = 20.0
    end_x = 12 + radius * math.cos(math.radians(end))
    end_y = 12.5 + radius * math.sin(math.radians(end))
    parts = [(arc(12, 12.5, radius, LINE, 125, 360 + end - 14), "ink"),
             (arrow_head(end_x + 1.2, end_y + 2.6, end + 90), "ink")]
    if around_picture:
        parts.append((rounded_rect(9, 9.5, 15, 15.5, 1.2), "accent"))
    return parts


def star(cx, cy, outer, inner_share=0.38):
    points = []
    for i in range(8):
        radius = outer if i % 2 == 0 else outer * inner_share
        angle = math.radians(-90 + i * 45)
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(points)


def eye(pupil_paint):
    half_width, half_height = 9.0, 5.5
    radius = (half_width ** 2 + half_height ** 2) / (2 * half_height)
    offset = radius - half_height
    almond = intersection(circle(12, 12 + offset, radius), circle(12, 12 - offset, radius))
    return [(outline(almond, LINE), "ink"), (circle(12, 12, 3.2), pupil_paint),
            (circle(13.1, 10.9, 0.9), "panel")]


def magnifier(inner):
    parts = [(outline(circle(10.5, 10.5, 6.2), LINE), "ink"), (segment(15.2, 15.2, 20, 20, 3.0), "ink")]
    return parts + [(shape, "ink") for shape in inner]


def corner_brackets(inward):
    parts = []
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        def at(px, py, sx=sx, sy=sy):
            return (12 + sx * (px - 12), 12 + sy * (py - 12))
        if inward:
            points = [at(4, 9.5), at(9.5, 9.5), at(9.5, 4)]
        else:
            points = [at(4.5, 10), at(4.5, 4.5), at(10, 4.5)]
        parts.append((polyline(points, 2.0), "ink"))
    return parts


def split_square(right_half):
    frame = rounded_rect(4, 4, 20, 20, 2.5)
    half = rounded_rect(12, 6, 18, 18, 1) if right_half else rounded_rect(6, 6, 12, 18, 1)
    return [(outline(frame, LINE), "ink"), (segment(12, 5, 12, 19, 1.2), "ink"),
            (half, "accent" if right_half else "ink")]


def glyph_parts():
    """{button id: parts}."""
    return {
        "maximizeImageButton": corner_brackets(False),
        "unMaximizeImageButton": corner_brackets(True),
        "saveButton": [
            (outline(rounded_rect(4.5, 4.5, 19.5, 19.5, 2.2), LINE), "ink"),
            (rounded_rect(8, 4.5, 15.5, 9.5, 0.8), "ink"),
            (outline(rounded_rect(8, 13.5, 16, 19.5, 1), 1.5), "ink"),
        ],
        "enhanceButton": [
            (segment(5, 19, 14, 10, 2.6), "ink"),
            (star(17.5, 6.5, 4.6), "accent"),
            (star(10.5, 5.0, 2.4), "accent"),
            (star(19.5, 13.5, 2.4), "accent"),
        ],
        "undoEnhanceButton": [
            (arc(14, 12.5, 6, LINE, -90, 90), "ink"),
            (segment(14, 6.5, 8.5, 6.5, LINE), "ink"),
            (segment(14, 18.5, 6, 18.5, LINE), "ink"),
            (arrow_head(3.5, 6.5, 180, 5.0, 4.2), "ink"),
        ],
        "showOriginalButton": split_square(False),
        "showResultButton": split_square(True),
        "imageRotateLeftButton": [(mirrored(shape), paint) for shape, paint in rotate_arrow(True)],
        "imageRotateRightButton": rotate_arrow(True),
        "barRotateLeftButton": [(mirrored(shape), paint) for shape, paint in rotate_arrow(False)],
        "barRotateRightButton": rotate_arrow(False),
        "nextButton": [(polyline([(9.5, 5), (16.5, 12), (9.5, 19)], 2.4), "ink")],
        "prevButton": [(polyline([(14.5, 5), (7.5, 12), (14.5, 19)], 2.4), "ink")],
        "removeRedEyesButton": eye("red"),
        "effectsButton": [
            (outline(circle(12, 8.6, 4.8), LINE), "ink"),
            (outline(circle(8.6, 14.6, 4.8), LINE), "ink"),
            (outline(circle(15.4, 14.6, 4.8), LINE), "accent"),
        ],
        "advancedButton": [
            (segment(4, 7, 20, 7, 1.5), "ink"), (segment(4, 12, 20, 12, 1.5), "ink"),
            (segment(4, 17, 20, 17, 1.5), "ink"),
            (circle(9, 7, 2.6), "accent"), (circle(15.5, 12, 2.6), "accent"), (circle(11, 17, 2.6), "accent"),
        ],
        "zoomPlusImageButton": magnifier([segment(7.7, 10.5, 13.3, 10.5, LINE), segment(10.5, 7.7, 10.5, 13.3, LINE)]),
        "zoomMinusImageButton": magnifier([segment(7.7, 10.5, 13.3, 10.5, LINE)]),
        "zoomAllImageButton": magnifier([rounded_rect(7.6, 8.4, 13.4, 12.6, 0.8)]),
        "printButton": [
            (outline(rounded_rect(3.5, 9, 20.5, 17, 2), LINE), "ink"),
            (outline(rounded_rect(7.5, 4, 16.5, 9, 0.8), 1.5), "ink"),
            (rounded_rect(7, 14, 17, 20.5, 0.8), "panel"),
            (outline(rounded_rect(7.5, 14, 16.5, 20, 0.8), 1.5), "ink"),
            (circle(17.5, 11.6, 0.9), "accent"),
        ],
        "saveGillportButton": [
            (polyline([(4.5, 13.5), (4.5, 19.5), (19.5, 19.5), (19.5, 13.5)], LINE), "ink"),
            (segment(12, 5.5, 12, 15, LINE), "accent"),
            (polyline([(7.8, 9.2), (12, 5), (16.2, 9.2)], LINE), "accent"),
        ],
    }


GLYPH_IDS = ("maximizeImageButton", "unMaximizeImageButton", "saveButton", "enhanceButton", "undoEnhanceButton",
             "showOriginalButton", "showResultButton", "imageRotateLeftButton", "imageRotateRightButton",
             "barRotateLeftButton", "barRotateRightButton", "nextButton", "prevButton", "removeRedEyesButton",
             "effectsButton", "advancedButton", "zoomPlusImageButton", "zoomMinusImageButton", "zoomAllImageButton",
             "printButton", "saveGillportButton")


def glyph_pictures(tones):
    paints = {"ink": tones.glyph, "accent": tones.accent, "panel": tones.panelBack, "red": RED}
    pictures = {}
    parts_of = glyph_parts()
    for name in GLYPH_IDS:
        canvas = Canvas(SIZE, SIZE)
        for shape, paint in parts_of[name]:
            if paint != "panel":
                canvas.fill(inset(shape, -1.0), tones.glyphHalo)
        for shape, paint in parts_of[name]:
            if paint == "panel":
                # Cuts the shapes below apart: clears what lies under it.
                cut_out(canvas, shape)
                continue
            canvas.fill(shape, paints[paint])
        pictures[name] = canvas
    return pictures


def cut_out(canvas, shape):
    for y in range(canvas.height):
        for x in range(canvas.width):
            coverage = min(max(0.5 - shape(x + 0.5, y + 0.5), 0.0), 1.0)
            canvas.pixels[y * canvas.width + x][3] *= 1.0 - coverage

