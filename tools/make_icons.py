#!/usr/bin/python3
"""Draws Brimwell's icons and writes them as .ico files.

brimwell.ico, the executable's icon: a lavender-blue gear wheel, seen
slightly turned, in six images: 48, 32 and 16 pixels at 8 bits per pixel
with a 256-colour palette, then the same sizes at 32 bits per pixel with
alpha. window.ico, the window's own icon: an amber puzzle piece, one 24 x 24
image at 24 bits per pixel.

Each picture is built as a solid of some thickness, drawn at 16 times its
size and reduced, with the number of teeth, the line widths and the details
chosen for each size. Pillow draws and reduces; the icon files are written
here, byte by byte, because icotool stores each image at the smallest depth
that holds its colours, and these depths must be exact.

Usage: make_icons.py [--check] [OUTDIR]   (default: src/resources)
With --check, writes nothing and fails if the files in OUTDIR differ from
what it would write.
"""

import math
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

SCALE = 16  # drawing resolution per icon pixel
LIGHT = (-0.45, -0.6, 0.66)  # towards the light: up and left, in front


def normalized(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def shade(colour, normal, ambient=0.7):
    """The colour of a surface facing `normal`, lit from LIGHT."""
    light = normalized(LIGHT)
    diffuse = max(0.0, sum(a * b for a, b in zip(normalized(normal), light)))
    k = ambient + (1.0 - ambient) * diffuse * 1.1
    return tuple(min(255, round(c * k)) for c in colour)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


class View:
    """A plane turned away from the viewer, seen from far in front.

    Screen x runs right, y down, z towards the viewer. The plane starts
    facing the viewer; it is tilted back by `pitch` and turned by `yaw`
    (degrees), so that its back and sides show below and to the right.
    """

    def __init__(self, pitch, yaw):
        p, y = math.radians(pitch), math.radians(yaw)

        def turn(v):
            x0, y0, z0 = v
            y1, z1 = y0 * math.cos(p) - z0 * math.sin(p), y0 * math.sin(p) + z0 * math.cos(p)
            return (x0 * math.cos(y) + z1 * math.sin(y), y1, -x0 * math.sin(y) + z1 * math.cos(y))

        self.u, self.v, self.n = turn((1, 0, 0)), turn((0, 1, 0)), turn((0, 0, 1))

    def point(self, x, y, depth=0.0):
        """Plane point (x, y), `depth` behind the front face, in 3D."""
        return tuple(x * a + y * b - depth * c for a, b, c in zip(self.u, self.v, self.n))

    def direction(self, dx, dy):
        return tuple(dx * a + dy * b for a, b in zip(self.u, self.v))


class Canvas:
    """An RGBA image at SCALE times the icon's size, with the picture fitted
    into it: plane points are scaled and centred on the solid's bounds."""

    def __init__(self, size, outline, depth, view, margin):
        self.size = size
        self.view = view
        points = [view.point(x, y, d) for x, y in outline for d in (0, depth)]
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        room = size - 2 * margin
        self.k = room / max(max(xs) - min(xs), max(ys) - min(ys)) * SCALE
        self.ox = (size * SCALE - (max(xs) + min(xs)) * self.k) / 2
        self.oy = (size * SCALE - (max(ys) + min(ys)) * self.k) / 2
        self.image = Image.new("RGBA", (size * SCALE, size * SCALE), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def screen(self, p):
        return (self.ox + p[0] * self.k, self.oy + p[1] * self.k)

    def face(self, outline):
        return [self.screen(self.view.point(x, y)) for x, y in outline]

    def walls(self, outline, depth, colour, inward=False):
        """The visible side walls of an extruded outline, far ones first.
        Outlines run clockwise on screen; a wall faces outward, or towards
        the axis for a bore (`inward`)."""
        quads = []
        for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1]):
            nx, ny = (y1 - y0), -(x1 - x0)  # outward for a clockwise outline
            if inward:
                nx, ny = -nx, -ny
            normal = self.view.direction(nx, ny)
            if normal[2] <= 0:
                continue  # faces away
            corners = [self.view.point(x0, y0), self.view.point(x1, y1),
                       self.view.point(x1, y1, depth), self.view.point(x0, y0, depth)]
            z = sum(c[2] for c in corners) / 4
            quads.append((z, [self.screen(c) for c in corners], shade(colour, normal)))
        for _, corners, fill in sorted(quads, key=lambda q: q[0]):
            self.draw.polygon(corners, fill=fill + (255,))

    def mask(self, polygon, holes=()):
        m = Image.new("L", self.image.size, 0)
        d = ImageDraw.Draw(m)
        d.polygon(polygon, fill=255)
        for hole in holes:
            d.polygon(hole, fill=0)
        return m

    def paint(self, mask, top, bottom):
        """Fills `mask` with a gradient from `top` (upper left) to `bottom`."""
        n = self.image.size[0]
        ramp = Image.linear_gradient("L").resize((n, n))
        ramp = ramp.rotate(45, resample=Image.BILINEAR, expand=False, fillcolor=128)
        gradient = Image.composite(Image.new("RGBA", (n, n), bottom + (255,)),
                                   Image.new("RGBA", (n, n), top + (255,)), ramp)
        self.image.paste(gradient, (0, 0), mask)

    def line(self, polygon, colour, width):
        w = max(1, round(width * SCALE))
        self.draw.line(polygon + polygon[:1], fill=colour + (255,), width=w, joint="curve")

    def outline(self, colour, width):
        """A dark edge just inside the silhouette, so the picture holds
        against any background."""
        alpha = self.image.getchannel("A").point(lambda a: 255 if a else 0)
        w = round(width * SCALE)
        inner = alpha.filter(ImageFilter.MinFilter(2 * w + 1))
        edge = Image.composite(Image.new("L", alpha.size, 0), alpha, inner)
        self.image.paste(Image.new("RGBA", alpha.size, colour + (255,)), (0, 0), edge)

    def reduced(self):
        return self.image.resize((self.size, self.size), Image.BOX)


def circle(r, steps):
    """A clockwise (on screen) polygon of a circle of radius r."""
    return [(r * math.cos(2 * math.pi * i / steps), r * math.sin(2 * math.pi * i / steps)) for i in range(steps)]


def gear_outline(teeth, root, tip_share, root_share):
    """Clockwise outline of a spur gear with tips at radius 1: for each tooth
    its root arc, rising flank, tip arc and falling flank. Shares are
    fractions of one pitch."""
    points = []
    pitch = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * pitch - math.pi / 2 + math.radians(8)
        flank = (1 - tip_share - root_share) / 2 * pitch
        arcs = [(root, a, a + root_share * pitch), (1.0, a + root_share * pitch + flank,
                a + root_share * pitch + flank + tip_share * pitch)]
        for r, a0, a1 in arcs:
            for j in range(4):
                t = a0 + (a1 - a0) * j / 3
                points.append((r * math.cos(t), r * math.sin(t)))
    return points


# The gear at each size: fewer and broader teeth and a plainer hub as it shrinks.
GEAR_SIZES = {
    48: dict(teeth=10, root=0.77, tip_share=0.30, hole=0.22, hub=0.44, depth=0.24, outline=1.0, margin=0.5),
    32: dict(teeth=9, root=0.75, tip_share=0.30, hole=0.24, hub=0.46, depth=0.24, outline=1.0, margin=0.4),
    16: dict(teeth=7, root=0.70, tip_share=0.34, hole=0.26, hub=None, depth=0.28, outline=0.9, margin=0.1),
}
LAVENDER = (150, 148, 238)
LAVENDER_LIGHT = (196, 194, 255)
LAVENDER_DARK = (118, 114, 222)
LAVENDER_BORE = (170, 168, 250)
GEAR_EDGE = (46, 40, 120)


def draw_gear(size):
    p = GEAR_SIZES[size]
    view = View(pitch=38, yaw=-22)
    outer = gear_outline(p["teeth"], p["root"], tip_share=p["tip_share"], root_share=0.28)
    hole = circle(p["hole"], 48)
    c = Canvas(size, outer, p["depth"], view, p["margin"])
    c.walls(hole, p["depth"], LAVENDER_BORE, inward=True)
    c.walls(outer, p["depth"], LAVENDER)
    front = c.face(outer)
    c.paint(c.mask(front, [c.face(hole)]), LAVENDER_LIGHT, LAVENDER_DARK)
    if p["hub"]:
        hub = c.face(circle(p["hub"], 64))
        c.paint(c.mask(hub, [c.face(hole)]), mix(LAVENDER_LIGHT, (255, 255, 255), 0.3), LAVENDER)
        c.line(hub, mix(LAVENDER_DARK, GEAR_EDGE, 0.35), 0.6)
    c.line(c.face(hole), GEAR_EDGE, 0.6)
    c.outline(GEAR_EDGE, p["outline"])
    return c.reduced()


AMBER = (250, 176, 52)
AMBER_LIGHT = (255, 214, 120)
AMBER_DARK = (226, 140, 28)
PIECE_EDGE = (112, 62, 8)


def piece_outline():
    """Clockwise outline of a puzzle piece: a square body with a knob out of
    its top and right edges and a smaller socket into its left one."""
    s = 0.5

    def knob(cx, cy, outward, r, out):
        # Three quarters of a circle, bulging out of the edge or into it.
        a0 = outward + (math.pi * 1.25 if out else -math.pi * 0.25)
        sweep = math.pi * 1.5 * (1 if out else -1)
        return [(cx + r * math.cos(a0 + sweep * i / 24), cy + r * math.sin(a0 + sweep * i / 24))
                for i in range(25)]

    return ([(-s, -s)] + knob(0, -s - 0.15, -math.pi / 2, 0.21, True) + [(s, -s)]
            + knob(s + 0.15, 0, 0, 0.21, True) + [(s, s), (-s, s)]
            + knob(-s + 0.11, 0, math.pi, 0.16, False))


def draw_window_icon():
    view = View(pitch=16, yaw=-14)
    outline = piece_outline()
    c = Canvas(24, outline, 0.16, view, 0.3)
    c.walls(outline, 0.16, AMBER)
    front = c.face(outline)
    c.paint(c.mask(front), AMBER_LIGHT, AMBER_DARK)
    c.outline(PIECE_EDGE, 1.0)
    return c.reduced()


# Writing the files: an icon directory, then for each image its
# BITMAPINFOHEADER (height doubled for the mask), palette, colour rows and
# 1-bit AND mask, both bottom-up with rows padded to 4 bytes.

def hard_mask(image):
    """Opaque where at least half covered: the mask of every image, and all
    the transparency that the 8- and 24-bit ones have. Their edge pixels
    keep the outline's colour, so the edge stays dark rather than fading."""
    return [a >= 128 for a in image.getchannel("A").getdata()]


def mask_rows(size, opaque):
    stride = (size + 31) // 32 * 4
    out = bytearray()
    for y in reversed(range(size)):
        row = bytearray(stride)
        for x in range(size):
            if not opaque[y * size + x]:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def bitmap(size, bits, palette, rows, opaque):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, 0, 0)
    return header + palette + rows + mask_rows(size, opaque)


def bitmap32(image):
    size = image.size[0]
    opaque = hard_mask(image)
    rows = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b, a = image.getpixel((x, y))
            rows += bytes((b, g, r, a) if a else (0, 0, 0, 0))
    return bitmap(size, 32, b"", bytes(rows), opaque)


def bitmap24(image):
    size = image.size[0]
    opaque = hard_mask(image)
    rows = bytearray()
    stride = (size * 3 + 3) // 4 * 4
    for y in reversed(range(size)):
        row = bytearray()
        for x in range(size):
            r, g, b, _ = image.getpixel((x, y))
            row += bytes((b, g, r)) if opaque[y * size + x] else bytes(3)
        rows += row + bytes(stride - len(row))
    return bitmap(size, 24, b"", bytes(rows), opaque)


def bitmap8(image):
    """256 colours: index 0 is black, for the transparent pixels (black
    under a set mask bit leaves the screen as it is); the picture gets the
    other 255, chosen for it alone."""
    size = image.size[0]
    opaque = hard_mask(image)
    # Transparent pixels take the outline's colour, so they cost no palette entry.
    rgb = Image.new("RGB", image.size, GEAR_EDGE)
    rgb.paste(image.convert("RGB"), (0, 0), Image.frombytes("L", image.size,
              bytes(255 if o else 0 for o in opaque)))
    quantized = rgb.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    colours = quantized.getpalette()[: 255 * 3]
    colours += [0] * (255 * 3 - len(colours))
    palette = bytes(4) + b"".join(bytes((colours[i + 2], colours[i + 1], colours[i], 0))
                                  for i in range(0, 255 * 3, 3))
    stride = (size + 3) // 4 * 4
    indices = list(quantized.getdata())
    rows = bytearray()
    for y in reversed(range(size)):
        row = bytes(indices[y * size + x] + 1 if opaque[y * size + x] else 0 for x in range(size))
        rows += row + bytes(stride - size)
    return bitmap(size, 8, palette, bytes(rows), opaque)


def ico(images):
    """An .ico file of (size, bits per pixel, bitmap bytes) images, in order."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, data in images)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    outdir = Path(args[0]) if args else Path(__file__).resolve().parent.parent / "src/resources"
    gears = {size: draw_gear(size) for size in (48, 32, 16)}
    files = {
        "brimwell.ico": ico([(s, 8, bitmap8(gears[s])) for s in (48, 32, 16)]
                            + [(s, 32, bitmap32(gears[s])) for s in (48, 32, 16)]),
        "window.ico": ico([(24, 24, bitmap24(draw_window_icon()))]),
    }
    for name, data in files.items():
        if not check:
            (outdir / name).write_bytes(data)
        elif (outdir / name).read_bytes() != data:
            sys.exit(f"{outdir / name} is not what {Path(__file__).name} draws: run it and commit the result")


if __name__ == "__main__":
    main()
