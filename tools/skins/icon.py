"""The program icon: a rounded tile with a landscape and a sun, written as an
icon file whose images are PNG streams, one per size."""

import struct

from pictures import Canvas, circle, polygon, rounded_rect, vertical_gradient

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def icon_picture(size):
    """The icon drawn on a grid of 1 x 1 scaled to `size` pixels."""
    s = float(size)
    canvas = Canvas(size, size)
    margin = 0.5 if size <= 24 else s * 0.03
    tile = rounded_rect(margin, margin, s - margin, s - margin, s * 0.22)
    canvas.fill(tile, vertical_gradient((72, 146, 246), (37, 84, 196), 0, s))

    def inside_tile(shape):
        return lambda x, y: max(shape(x, y), tile(x, y))
    canvas.fill(inside_tile(circle(s * 0.68, s * 0.32, s * 0.12)), (255, 210, 92))
    canvas.fill(inside_tile(polygon([(0, s), (0, s * 0.72), (s * 0.36, s * 0.42), (s * 0.62, s * 0.74),
                                     (s * 0.62, s)])), (233, 242, 255))
    canvas.fill(inside_tile(polygon([(s * 0.32, s), (s * 0.70, s * 0.54), (s, s * 0.80), (s, s)])),
                (190, 215, 250))
    return canvas


def icon_file():
    """The bytes of the icon file: directory, then the PNG images in size order."""
    images = [icon_picture(size).png() for size in ICON_SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, image in zip(ICON_SIZES, images):
        side = size if size < 256 else 0
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + entries + b"".join(images)
