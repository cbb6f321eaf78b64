#!/usr/bin/env python3
"""Draws the program's icons from one design and writes them to a folder:
veldrin_16.xpm and veldrin_32.xpm, the window's 16-colour images, and
veldrin_<N>.png for each size N given, those the desktop asks for.

The motif: a page of hex digits with one highlighted line of text, under a
magnifying glass that shows that line enlarged. The design is a small scene
of shapes on a 32 x 32 grid. The 32 x 32 XPM samples it 4 x 4 times per
pixel, each pixel taking the colour most of its samples hit; the PNGs from
24 pixels up sample it at their own size and blend the samples, so that
edges are smooth. At 16 x 16 a drawing by hand reads better than any
sampling of the scene: both the 16 x 16 XPM and the 16 pixel PNG use it.
The XPMs use one palette of at most 16 colours, one of them transparent;
the PNGs blend its colours.

The build runs it: python3 tools/make_icons.py OUTDIR SIZE...
"""
import pathlib
import struct
import sys
import zlib

GRID = 32  # the scene's coordinates run from 0 to GRID

# Palette: key character -> RGB. ' ' is transparent.
PALETTE = {
    ".": (0xFF, 0xFF, 0xFF),  # page
    "o": (0x1F, 0x29, 0x37),  # outlines
    "g": (0x9C, 0xA3, 0xAF),  # hex digits
    "l": (0xD1, 0xD5, 0xDB),  # back of the folded corner
    "y": (0xFA, 0xCC, 0x15),  # highlight
    "t": (0x1E, 0x3A, 0x8A),  # found text
    "b": (0xDB, 0xEA, 0xFE),  # glass
    "B": (0x93, 0xC5, 0xFD),  # glint on the glass
    "r": (0x33, 0x41, 0x55),  # lens ring
    "h": (0x92, 0x40, 0x0E),  # handle
    "H": (0xD9, 0x77, 0x06),  # handle light
}
TRANSPARENT = " "


def rgb_hex(c):
    return "#%02X%02X%02X" % c


class Shape:
    """The points that pass a test, all inside the box (x0, y0, x1, y1)."""

    def __init__(self, inside, box):
        self.inside = inside
        self.box = box

    def meets(self, x0, y0, x1, y1):
        bx0, by0, bx1, by1 = self.box
        return bx0 < x1 and x0 < bx1 and by0 < y1 and y0 < by1


class Scene:
    """A stack of shapes, each with its colour; the last one added is on top."""

    def __init__(self):
        self.shapes = []

    def add(self, shape, colour):
        self.shapes.append((shape, colour))

    def last_layer(self, colour):
        return max(i for i, (_, c) in enumerate(self.shapes) if c == colour)

    def samples(self, size, px, py, n):
        """The colours at n x n points spread over pixel (px, py) of an image
        of size x size pixels: the topmost colour at each, None where nothing
        is drawn."""
        unit = GRID / size
        x0, y0 = px * unit, py * unit
        # Only the shapes whose boxes meet the pixel can be hit.
        shapes = [(s.inside, c) for s, c in reversed(self.shapes) if s.meets(x0, y0, x0 + unit, y0 + unit)]
        hits = []
        for sy in range(n):
            y = y0 + (sy + 0.5) * unit / n
            for sx in range(n):
                x = x0 + (sx + 0.5) * unit / n
                hits.append(next((c for inside, c in shapes if inside(x, y)), None))
        return hits


def rect(x0, y0, x1, y1):
    return Shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1))


def disc(cx, cy, r):
    return Shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 < r * r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r0, r1):
    return Shape(lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 < r1 * r1, (cx - r1, cy - r1, cx + r1, cy + r1))


def segment(ax, ay, bx, by, half_width):
    """A capsule: the points within half_width of segment a-b."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py < half_width * half_width

    box = (min(ax, bx) - half_width, min(ay, by) - half_width, max(ax, bx) + half_width, max(ay, by) + half_width)
    return Shape(inside, box)


def clipped(shape, clip):
    a, b = shape.box, clip.box
    box = (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))
    return Shape(lambda x, y: shape.inside(x, y) and clip.inside(x, y), box)


def page_with_fold(x0, y0, x1, y1, fold):
    """A page from (x0, y0) to (x1, y1) whose top right corner is cut off."""
    return Shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1 and x - (x1 - fold) <= y - y0, (x0, y0, x1, y1))


def page(scene, x0, y0, x1, y1, fold):
    """A white page with a dark outline and a folded top right corner."""
    # The white reaches the middle of the outline, so that none of it shows
    # beyond the outline's round corners.
    scene.add(page_with_fold(x0 + 0.5, y0 + 0.5, x1 - 0.5, y1 - 0.5, fold - 1), ".")
    below_fold = Shape(lambda x, y: x - (x1 - fold) < y - y0, (x0, y0, x1, y1))
    corner = clipped(rect(x1 - fold, y0, x1, y0 + fold), below_fold)
    scene.add(corner, "l")
    edges = [
        (x0, y0, x1 - fold, y0), (x1 - fold, y0, x1 - 1, y0 + fold - 1), (x1 - 1, y0 + fold - 1, x1 - 1, y1 - 1),
        (x1 - 1, y1 - 1, x0, y1 - 1), (x0, y1 - 1, x0, y0),
        (x1 - fold, y0, x1 - fold, y0 + fold - 1), (x1 - fold, y0 + fold - 1, x1 - 1, y0 + fold - 1),
    ]
    for ax, ay, bx, by in edges:
        scene.add(segment(ax + 0.5, ay + 0.5, bx + 0.5, by + 0.5, 0.55), "o")


def render(scene, size, samples=4):
    """Rasterises the scene to rows of palette keys, each pixel taking the
    colour most of its samples hit."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = scene.samples(size, px, py, samples)
            painted = [c for c in hits if c is not None]
            if len(painted) * 2 < len(hits):
                row.append(TRANSPARENT)
            else:
                # Ties go to the colour drawn last, the one on top.
                row.append(max(set(painted), key=lambda c: (painted.count(c), scene.last_layer(c))))
        rows.append("".join(row))
    return rows


def render_rgba(scene, size, samples=4):
    """Rasterises the scene to rows of (r, g, b, a) pixels: the mean colour of
    the samples that hit a shape, as opaque as the share of them that did."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            painted = [PALETTE[c] for c in scene.samples(size, px, py, samples) if c is not None]
            if not painted:
                row.append((0, 0, 0, 0))
                continue
            rgb = tuple(round(sum(p[i] for p in painted) / len(painted)) for i in range(3))
            row.append(rgb + (round(255 * len(painted) / samples ** 2),))
        rows.append(row)
    return rows


def keys_rgba(rows):
    """Rows of palette keys as rows of (r, g, b, a) pixels."""
    return [[(0, 0, 0, 0) if c == TRANSPARENT else PALETTE[c] + (255,) for c in row] for row in rows]


def hex_rows(scene, x0, x1, ys, height, pattern):
    """Lines of grey blocks that read as columns of hex digits."""
    for n, y in enumerate(ys):
        x = x0
        i = n
        while x < x1:
            w = pattern[i % len(pattern)]
            scene.add(rect(x, y, min(x + w, x1), y + height), "g")
            x += w + 1
            i += 1


def scene():
    """The design, on the 32 x 32 grid."""
    s = Scene()
    page(s, 3, 1, 25, 31, 7)
    hex_rows(s, 6, 16, [5], 2, [3, 2])
    hex_rows(s, 6, 22, [9, 13, 22, 26], 2, [3, 2, 4, 2, 3])
    # The line of text that was found.
    s.add(rect(5, 16, 23, 20), "y")
    s.add(rect(7, 17, 11, 19), "t")
    s.add(rect(12, 17, 16, 19), "t")
    # Magnifying glass over the right half of that line, showing it enlarged.
    cx, cy, r = 20.5, 18.0, 6.8
    glass = disc(cx, cy, r)
    s.add(glass, "b")
    s.add(clipped(rect(0, 15, 32, 21), glass), "y")
    s.add(clipped(rect(15, 16, 20, 20), glass), "t")
    s.add(clipped(rect(21, 16, 28, 20), glass), "t")
    s.add(clipped(ring(cx, cy, r - 2.4, r - 1.2), Shape(lambda x, y: x < cx - 1 and y < 15, (0, 0, cx - 1, 15))), "B")
    s.add(segment(cx + 5.6, cy + 5.6, 29.3, 29.3, 2.1), "h")
    s.add(segment(cx + 6.3, cy + 5.3, 28.9, 27.9, 0.6), "H")
    s.add(ring(cx, cy, r, r + 1.9), "r")
    return s


# At 16 x 16 a drawing by hand reads better than any sampling of the scene.
ICON_16 = [
    " ooooooooo      ",
    " o.......oo     ",
    " o.......olo    ",
    " o.gg.g..oooo   ",
    " o......rrrrr   ",
    " o.gg.grBBbbbr  ",
    " o....rBbbbbbbr ",
    " oyyyyryyyyyyyr ",
    " oytttrtttytttr ",
    " oyyyyryyyyyyyr ",
    " o....rbbbbbbbr ",
    " o.....rbbbbbr  ",
    " o.gg.g.rrrrrhh ",
    " o..........ohHh",
    " o.gg.ggg.g.o hh",
    " oooooooooooo  h",
]


def xpm(name, rows):
    """XPM text: C source of a const array, so that res/ can include it."""
    used = sorted({c for row in rows for c in row}, key=lambda c: (c != TRANSPARENT, c))
    size = len(rows)
    lines = ["/* XPM */", "static const char* const %s[] = {" % name]
    body = ['"%d %d %d 1"' % (size, size, len(used))]
    for c in used:
        body.append('"%s c %s"' % (c, "None" if c == TRANSPARENT else rgb_hex(PALETTE[c])))
    body += ['"%s"' % row for row in rows]
    lines += [line + "," for line in body[:-1]] + [body[-1], "};"]
    return "\n".join(lines) + "\n"


def png(rows):
    """A PNG file of rows of (r, g, b, a) pixels: 8 bits per channel, no
    interlacing, nothing but the image itself, so that the build gives the
    same bytes each time."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    # Each line starts with its filter type, 0: the bytes as they are.
    data = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b"")


def main(argv):
    if len(argv) < 2:
        sys.exit("usage: make_icons.py OUTDIR SIZE...")
    assert len(PALETTE) + 1 <= 16
    out = pathlib.Path(argv[1])
    out.mkdir(parents=True, exist_ok=True)
    design = scene()
    for name, rows in (("veldrin_32_xpm", render(design, 32)), ("veldrin_16_xpm", ICON_16)):
        (out / (name[: -len("_xpm")] + ".xpm")).write_text(xpm(name, rows))
    for size in map(int, argv[2:]):
        rows = keys_rgba(ICON_16) if size == 16 else render_rgba(design, size)
        (out / ("veldrin_%d.png" % size)).write_bytes(png(rows))


if __name__ == "__main__":
    main(sys.argv)
