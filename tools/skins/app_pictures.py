"""The application's named pictures and the skin's thumbnail.

The main window paints "imageDisplayBorder" around the picture with 20 pixel
insets and writes the file name in #cccccc into its bottom strip, so that
strip is dark in both skins; "imageAreaBackground" and "fileListBackground"
are stretched over their areas; the file list's item pictures are
nine-patches with insets {8, 8, 5, 5} (image area) and {6, 6, 6, 6} (item);
"selection" marks a red eye with insets 34.
"""

from pictures import (Canvas, circle, inset, mix, outline, polygon, rounded_rect, vertical_gradient, with_alpha)

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def framed(canvas, shape, border, paint):
    canvas.fill(shape, border)
    canvas.fill(inset(shape, 1.0), paint)


def image_display_border(tones):
    """48 x 48, insets 20: a soft shadow and a dark mat round the picture."""
    canvas = Canvas(48, 48)
    mat = rounded_rect(5, 4, 43, 44, 6)
    canvas.shadow(rounded_rect(5, 5.5, 43, 45.5, 6), (0, 0, 0, 110 if tones.dark else 70), 5.0)
    top = mix(tones.frame, WHITE, 0.08)
    canvas.fill(mat, vertical_gradient(top, tones.frame, 4, 44))
    canvas.fill(outline(rounded_rect(19.5, 19.5, 28.5, 28.5, 0.5), 1.0), with_alpha(BLACK, 90))
    return canvas


def area_background(tones):
    """Stretched over the picture area: a calm vertical gradient."""
    canvas = Canvas(16, 64)
    if tones.dark:
        top, bottom = mix(tones.windowBack, BLACK, 0.25), mix(tones.windowBack, BLACK, 0.45)
    else:
        top, bottom = mix(tones.windowBack, BLACK, 0.03), mix(tones.windowBack, BLACK, 0.11)
    canvas.fill(lambda x, y: -1.0, vertical_gradient(top, bottom, 0, 64))
    return canvas


def file_list_background(tones):
    canvas = Canvas(16, 64)
    top = tones.listBack
    bottom = mix(tones.listBack, tones.headerBack, 0.6)
    canvas.fill(lambda x, y: -1.0, vertical_gradient(top, bottom, 0, 64))
    return canvas


def item_image_area(tones, selected):
    """24 x 24, insets {8, 8, 5, 5}: the well behind a thumbnail."""
    canvas = Canvas(24, 24)
    shape = rounded_rect(1, 1, 23, 23, 4)
    if selected:
        framed(canvas, shape, tones.accent, mix(tones.listBack, tones.accent, 0.18))
        canvas.fill(outline(inset(shape, 1.0), 1.0), with_alpha(tones.accent, 120))
    else:
        well = mix(tones.listBack, BLACK, 0.25 if tones.dark else 0.05)
        framed(canvas, shape, mix(well, BLACK, 0.12), well)
    return canvas


def item_background(tones, selected):
    """20 x 20, insets 6: the whole item of the file list."""
    canvas = Canvas(20, 20)
    shape = rounded_rect(0.5, 0.5, 19.5, 19.5, 5)
    if selected:
        canvas.fill(shape, vertical_gradient(mix(tones.selBack, WHITE, 0.12), tones.selBack, 0, 20))
    else:
        canvas.fill(shape, with_alpha(tones.listText, 8))
    return canvas


def red_eye_marker():
    """72 x 72, insets 34: a thin red ring with a dark rim, readable on any
    picture; stretched, its quarter circles stay round in the corners."""
    canvas = Canvas(72, 72)
    canvas.fill(outline(circle(36, 36, 32), 3.2), (0, 0, 0, 90))
    canvas.fill(outline(circle(36, 36, 32), 1.6), (255, 72, 60))
    return canvas


def photo(canvas, x0, y0, x1, y1, tones):
    """A small landscape: sky, sun and two hills."""
    width, height = x1 - x0, y1 - y0
    sky = vertical_gradient(mix(tones.accent, WHITE, 0.55), mix(tones.accent, WHITE, 0.15), y0, y1)
    canvas.fill(rounded_rect(x0, y0, x1, y1, 1.5), sky)
    clip = rounded_rect(x0, y0, x1, y1, 1.5)
    canvas.fill(circle(x0 + width * 0.72, y0 + height * 0.3, height * 0.13), (255, 214, 102))

    def hill(points, colour):
        canvas.fill(lambda x, y: max(polygon(points)(x, y), clip(x, y)), colour)
    hill([(x0, y1), (x0, y0 + height * 0.7), (x0 + width * 0.35, y0 + height * 0.42),
          (x0 + width * 0.65, y0 + height * 0.78), (x0 + width * 0.65, y1)], (58, 110, 90))
    hill([(x0 + width * 0.3, y1), (x0 + width * 0.68, y0 + height * 0.5), (x1, y0 + height * 0.72), (x1, y1)],
         (84, 140, 104))


def thumbnail(tones):
    """160 x 120: the main window in small, for the skin choice."""
    canvas = Canvas(160, 120)
    canvas.fill(rounded_rect(0, 0, 160, 120, 6), vertical_gradient(tones.windowBack,
                                                                    mix(tones.windowBack, BLACK, 0.06), 0, 120))
    # Tool bar with its buttons.
    canvas.fill(rounded_rect(4, 4, 156, 20, 4), tones.headerBack)
    tool = mix(tones.panelText, tones.headerBack, 0.35)
    for i in range(6):
        canvas.fill(rounded_rect(9 + i * 13, 8, 18 + i * 13, 16, 2), tool if i != 2 else tones.accent)
    canvas.fill(rounded_rect(124, 8, 151, 16, 3), tones.accent)
    # File list with thumbnails, one selected.
    canvas.fill(rounded_rect(4, 24, 42, 116, 4), vertical_gradient(tones.listBack, tones.headerBack, 24, 116))
    for row in range(4):
        top = 28 + row * 22
        if row == 1:
            canvas.fill(rounded_rect(7, top - 1, 39, top + 20, 3), tones.selBack)
        photo(canvas, 11, top + 2, 35, top + 17, tones)
    # Picture area with the framed picture.
    area_top, area_bottom = (mix(tones.windowBack, BLACK, 0.25), mix(tones.windowBack, BLACK, 0.45)) if tones.dark \
        else (mix(tones.windowBack, BLACK, 0.03), mix(tones.windowBack, BLACK, 0.11))
    canvas.fill(rounded_rect(46, 24, 156, 100, 4), vertical_gradient(area_top, area_bottom, 24, 100))
    canvas.shadow(rounded_rect(60, 32, 142, 94, 3), (0, 0, 0, 80), 3.0)
    canvas.fill(rounded_rect(60, 31, 142, 93, 3), tones.frame)
    photo(canvas, 64, 35, 138, 86, tones)
    canvas.fill(rounded_rect(88, 88.5, 114, 90.5, 1), (204, 204, 204))
    # Bottom bar.
    canvas.fill(rounded_rect(46, 104, 156, 116, 4), tones.panelBack)
    canvas.fill(rounded_rect(50, 107, 80, 113, 3), tones.accent)
    canvas.fill(rounded_rect(84, 107, 110, 113, 3), tones.border)
    return canvas


def app_pictures(tones):
    return {
        "imageDisplayBorder": image_display_border(tones),
        "imageAreaBackground": area_background(tones),
        "fileListBackground": file_list_background(tones),
        "fileList_itemImageAreaBackground_normal": item_image_area(tones, False),
        "fileList_itemImageAreaBackground_selected": item_image_area(tones, True),
        "fileList_itemBackground_normal": item_background(tones, False),
        "fileList_itemBackground_selected": item_background(tones, True),
        "selection": red_eye_marker(),
    }
