"""A small RGBA canvas with anti-aliased shapes, and PNG writing.

Shapes are signed distance functions (negative inside, in pixels); a pixel is
covered by the share of it that lies inside, estimated from the distance at
its centre. Colours are (r, g, b) or (r, g, b, a) tuples of 0..255 values;
a paint is a colour or a function of the pixel centre (x, y) giving one.
Plain Python only, so the output is the same on every machine.
"""

import math
import struct
import zlib


def hex_colour(text):
    """'#rrggbb' as an (r, g, b) tuple."""
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def mix(first, second, share):
    """The colour `share` of the way from `first` to `second`."""
    first = tuple(first) + (255,) * (4 - len(first))
    second = tuple(second) + (255,) * (4 - len(second))
    return tuple(a + (b - a) * share for a, b in zip(first, second))


def with_alpha(colour, alpha):
    return tuple(colour[:3]) + (alpha,)


def vertical_gradient(top, bottom, y0, y1):
    """A paint running from `top` at y0 to `bottom` at y1."""
    span = max(y1 - y0, 1e-6)

    def paint(_x, y):
        return mix(top, bottom, min(max((y - y0) / span, 0.0), 1.0))
    return paint


# Signed distance functions.

def rounded_rect(x0, y0, x1, y1, radius):
    """The rectangle from (x0, y0) to (x1, y1) with rounded corners."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def distance(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return distance


def circle(cx, cy, radius):
    def distance(x, y):
        return math.hypot(x - cx, y - cy) - radius
    return distance


def segment(ax, ay, bx, by, width):
    """A line from a to b with round caps."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def distance(x, y):
        t = min(max(((x - ax) * dx + (y - ay) * dy) / length2, 0.0), 1.0)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - width / 2.0
    return distance


def polyline(points, width):
    parts = [segment(a[0], a[1], b[0], b[1], width) for a, b in zip(points, points[1:])]
    return union(*parts)


def polygon(points):
    """A filled simple polygon."""
    count = len(points)

    def distance(x, y):
        best = float("inf")
        inside = False
        for i in range(count):
            ax, ay = points[i]
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = min(max((wx * ex + wy * ey) / ((ex * ex + ey * ey) or 1e-9), 0.0), 1.0)
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return distance


def outline(shape, width):
    """The band of `width` centred on the edge of `shape`."""
    return lambda x, y: abs(shape(x, y)) - width / 2.0


def inset(shape, amount):
    return lambda x, y: shape(x, y) + amount


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def intersection(*shapes):
    return lambda x, y: max(shape(x, y) for shape in shapes)


def difference(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


class Canvas:
    """Straight (not premultiplied) RGBA pixels as floats, transparent at first."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, colour, coverage=1.0):
        """Puts `colour` over the pixel at (x, y) with its alpha times coverage."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return
        alpha = (colour[3] if len(colour) > 3 else 255) / 255.0 * coverage
        if alpha <= 0.0:
            return
        pixel = self.pixels[y * self.width + x]
        below = pixel[3] * (1.0 - alpha)
        total = alpha + below
        for channel in range(3):
            pixel[channel] = (colour[channel] * alpha + pixel[channel] * below) / total
        pixel[3] = total

    def fill(self, shape, paint, box=None, opacity=1.0):
        """Paints every pixel by the share of it that `shape` covers.

        `box` (x0, y0, x1, y1) limits the pixels visited; the whole canvas
        by default."""
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        x0, y0 = max(int(math.floor(x0)) - 1, 0), max(int(math.floor(y0)) - 1, 0)
        x1, y1 = min(int(math.ceil(x1)) + 1, self.width), min(int(math.ceil(y1)) + 1, self.height)
        for y in range(y0, y1):
            for x in range(x0, x1):
                coverage = 0.5 - shape(x + 0.5, y + 0.5)
                if coverage <= 0.0:
                    continue
                colour = paint(x + 0.5, y + 0.5) if callable(paint) else paint
                self.blend(x, y, colour, min(coverage, 1.0) * opacity)

    def shadow(self, shape, colour, blur, box=None):
        """A soft shadow: coverage falls off over `blur` pixels outside `shape`."""
        def soft(x, y):
            distance = shape(x, y)
            share = min(max(1.0 - distance / blur, 0.0), 1.0)
            return 0.5 - share * share
        self.fill(soft, colour, box)

    def draw(self, other, left, top):
        """Puts another canvas over this one with its corner at (left, top)."""
        for y in range(other.height):
            for x in range(other.width):
                pixel = other.pixels[y * other.width + x]
                if pixel[3] > 0.0:
                    self.blend(left + x, top + y, (pixel[0], pixel[1], pixel[2], pixel[3] * 255.0))

    def scaled_down(self, factor):
        """This canvas reduced by a whole factor, each pixel the mean of a block."""
        result = Canvas(self.width // factor, self.height // factor)
        for y in range(result.height):
            for x in range(result.width):
                sums = [0.0, 0.0, 0.0]
                alpha = 0.0
                for yy in range(y * factor, (y + 1) * factor):
                    for xx in range(x * factor, (x + 1) * factor):
                        pixel = self.pixels[yy * self.width + xx]
                        alpha += pixel[3]
                        for channel in range(3):
                            sums[channel] += pixel[channel] * pixel[3]
                target = result.pixels[y * result.width + x]
                if alpha > 0.0:
                    target[:3] = [value / alpha for value in sums]
                target[3] = alpha / (factor * factor)
        return result

    def rgba_rows(self):
        """The pixels as rows of 8-bit RGBA bytes."""
        rows = []
        for y in range(self.height):
            row = bytearray()
            for pixel in self.pixels[y * self.width:(y + 1) * self.width]:
                alpha = int(round(min(max(pixel[3], 0.0), 1.0) * 255))
                if alpha == 0:
                    row += b"\0\0\0\0"
                    continue
                row += bytes(int(round(min(max(value, 0.0), 255.0))) for value in pixel[:3])
                row.append(alpha)
            rows.append(bytes(row))
        return rows

    def png(self):
        return encode_png(self.width, self.height, self.rgba_rows())


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filtered(row, previous):
    """The row under each of the five PNG filters of 4-byte pixels."""
    size = len(row)
    left = bytes(4) + row[:-4]
    up_left = bytes(4) + previous[:-4]
    return [
        bytes([0]) + row,
        bytes([1]) + bytes((row[i] - left[i]) & 255 for i in range(size)),
        bytes([2]) + bytes((row[i] - previous[i]) & 255 for i in range(size)),
        bytes([3]) + bytes((row[i] - ((left[i] + previous[i]) >> 1)) & 255 for i in range(size)),
        bytes([4]) + bytes((row[i] - _paeth(left[i], previous[i], up_left[i])) & 255 for i in range(size)),
    ]


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, rows):
    """An 8-bit RGBA PNG without ancillary chunks (no time stamp)."""
    previous = bytes(width * 4)
    raw = bytearray()
    for row in rows:
        # The filter whose bytes, taken as signed, add up to the least.
        candidates = _filtered(row, previous)
        raw += min(candidates, key=lambda data: sum(v if v < 128 else 256 - v for v in data[1:]))
        previous = row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + _chunk(b"IEND", b""))
