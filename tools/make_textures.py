#!/usr/bin/env python3
"""Draws the UI's textures into content/textures/ as PNG files.

Each picture is built from shapes given as signed distances (negative
inside), painted one over another with edges a pixel soft, so the outlines
read cleanly at any size and the alpha outside each shape is exactly 0 -- the
free-roam HUD's buttons take taps only where their picture is drawn.

  hud_camera.png  hud_reset.png  hud_pause.png   round badges with a pictogram
  hud_skip.png    an arrow-shaped tag pointing right, with two chevrons
  dash_panel.png  the dashboard seen from the driver's seat: a dark dash with
                  a curved top, the steering wheel's upper rim and two gauges
  dash_gauges.png the gauges' green glow and needles, shown over the panel

Usage: make_textures.py [--out-dir DIR]   (default: content/textures)
The same bytes come out on every run.
"""

import argparse
import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- PNG


def write_png(path, width, height, rows):
    """`rows`: top row first, each a bytes object of width * 4 RGBA bytes."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(data)
    return len(data)


# ---------------------------------------------------------------- shapes (distance, negative inside)


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) - width / 2


def box(cx, cy, hw, hh, rounding=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + rounding, abs(y - cy) - hh + rounding
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rounding
    return d


def polygon(points):
    """A convex or concave polygon (points in order)."""
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def arc(cx, cy, radius, width, start, end):
    """A thick arc from angle `start` to `end` (degrees, 0 right, counter-clockwise with y up)."""
    def d(x, y):
        a = math.degrees(math.atan2(-(y - cy), x - cx)) % 360
        lo, hi = start % 360, end % 360
        within = lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
        if within:
            return abs(math.hypot(x - cx, y - cy) - radius) - width / 2
        ends = []
        for e in (start, end):
            ex = cx + radius * math.cos(math.radians(e))
            ey = cy - radius * math.sin(math.radians(e))
            ends.append(math.hypot(x - ex, y - ey) - width / 2)
        return min(ends)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


# ---------------------------------------------------------------- painting


def paint(width, height, layers):
    """`layers`: (shape, (r, g, b, a)) painted in order, each edge one pixel soft. Rows top first."""
    rows = []
    for py in range(height):
        row = bytearray()
        y = py + 0.5
        for px in range(width):
            x = px + 0.5
            r = g = b = a = 0.0
            for shape, (cr, cg, cb, ca) in layers:
                cover = min(1.0, max(0.0, 0.5 - shape(x, y))) * ca
                if cover <= 0:
                    continue
                # Straight alpha "over".
                out_a = cover + a * (1 - cover)
                r = (cr * cover + r * a * (1 - cover)) / out_a
                g = (cg * cover + g * a * (1 - cover)) / out_a
                b = (cb * cover + b * a * (1 - cover)) / out_a
                a = out_a
            row += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
        rows.append(bytes(row))
    return rows


WHITE = (1.0, 1.0, 1.0, 1.0)
RIM = (1.0, 1.0, 1.0, 0.9)


def badge(fill, pictogram):
    """A round HUD badge 128 px across: a soft dark edge, the coloured disc, a white rim, the pictogram."""
    s = 128
    c = s / 2
    return s, s, [
        (circle(c, c + 2, 60), (0.0, 0.0, 0.0, 0.35)),
        (circle(c, c, 58), fill),
        (ring(c, c, 54, 4), RIM),
    ] + [(shape, WHITE) for shape in pictogram(c)]


def camera_pictogram(c):
    return [cut(union(box(c, c + 6, 30, 20, 6), box(c - 10, c - 16, 10, 6, 2)), circle(c, c + 6, 13)),
            circle(c, c + 6, 7)]


def reset_pictogram(c):
    # A circular arrow: most of a ring and an arrow head at its open end.
    head = polygon([(c + 24, c - 30), (c + 40, c - 10), (c + 14, c - 8)])
    return [arc(c, c, 24, 9, 110, 40), head]


def pause_pictogram(c):
    return [box(c - 12, c, 7, 24, 2), box(c + 12, c, 7, 24, 2)]


def skip_tag():
    """An arrow-shaped tag, 200 x 110: a rounded body with a point on the right, two chevrons on it."""
    w, h = 200, 110
    outline = [(6, 10), (140, 10), (194, 55), (140, 100), (6, 100)]
    body = polygon(outline)
    shadow = polygon([(x, y + 3) for x, y in outline])

    def chevron(x0):
        return polygon([(x0, 30), (x0 + 14, 30), (x0 + 38, 55), (x0 + 14, 80), (x0, 80), (x0 + 24, 55)])

    return w, h, [
        (shadow, (0.0, 0.0, 0.0, 0.35)),
        (body, (0.86, 0.22, 0.18, 1.0)),
        (cut(body, polygon([(12, 16), (138, 16), (186, 55), (138, 94), (12, 94)])), RIM),
        (chevron(84), WHITE),
        (chevron(122), WHITE),
    ]


GAUGE_Y = 96


def dash_panel():
    """The dashboard, 640 x 180 (drawn over the bottom of the screen)."""
    w, h = 640, 180
    dash = polygon([(0, 70), (120, 52), (320, 44), (520, 52), (640, 70), (640, 180), (0, 180)])
    hood_line = polygon([(0, 70), (120, 52), (320, 44), (520, 52), (640, 70), (640, 76), (520, 58), (320, 50),
                         (120, 58), (0, 76)])
    wheel = arc(320, 330, 230, 26, 52, 128)
    gauges = [circle(215, GAUGE_Y, 36), circle(425, GAUGE_Y, 36)]
    return w, h, [
        (dash, (0.07, 0.08, 0.1, 1.0)),
        (hood_line, (0.22, 0.24, 0.28, 1.0)),
    ] + [(g, (0.02, 0.03, 0.04, 1.0)) for g in gauges] + [
        (ring(215, GAUGE_Y, 36, 4), (0.35, 0.38, 0.42, 1.0)),
        (ring(425, GAUGE_Y, 36, 4), (0.35, 0.38, 0.42, 1.0)),
        (wheel, (0.12, 0.12, 0.13, 1.0)),
        (arc(320, 330, 230, 6, 55, 125), (0.25, 0.26, 0.28, 1.0)),
    ]


def dash_gauges():
    """The gauges' lit scales and needles, 640 x 180, laid exactly over dash_panel."""
    w, h = 640, 180
    glow = (0.35, 1.0, 0.45, 1.0)
    layers = []
    for cx in (215, 425):
        layers.append((arc(cx, GAUGE_Y, 29, 3, -30, 210), glow))
        for i in range(9):
            a = math.radians(210 - i * 30)
            x, y = cx + 23 * math.cos(a), GAUGE_Y - 23 * math.sin(a)
            layers.append((circle(x, y, 2.2), glow))
    # Needles resting near the bottom of each scale.
    for cx, angle in ((215, 200), (425, 190)):
        a = math.radians(angle)
        tip = (cx + 26 * math.cos(a), GAUGE_Y - 26 * math.sin(a))
        side = (math.sin(a) * 2.5, math.cos(a) * 2.5)
        layers.append((polygon([(cx + side[0], GAUGE_Y + side[1]), tip, (cx - side[0], GAUGE_Y - side[1])]),
                       (1.0, 0.45, 0.2, 1.0)))
        layers.append((circle(cx, GAUGE_Y, 4), (0.8, 0.85, 0.8, 1.0)))
    return w, h, layers


TEXTURES = {
    "hud_camera.png": lambda: badge((0.16, 0.42, 0.78, 1.0), camera_pictogram),
    "hud_reset.png": lambda: badge((0.18, 0.6, 0.42, 1.0), reset_pictogram),
    "hud_pause.png": lambda: badge((0.95, 0.6, 0.1, 1.0), pause_pictogram),
    "hud_skip.png": skip_tag,
    "dash_panel.png": dash_panel,
    "dash_gauges.png": dash_gauges,
}


def texture_dir():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "content", "textures")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=texture_dir())
    args = parser.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    for name, make in TEXTURES.items():
        w, h, layers = make()
        size = write_png(os.path.join(args.out_dir, name), w, h, paint(w, h, layers))
        print("wrote %s (%d x %d, %d bytes)" % (os.path.relpath(os.path.join(args.out_dir, name)), w, h, size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
