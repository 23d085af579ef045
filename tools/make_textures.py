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

And the surfaces the 3D scenes are drawn with, each a 256 x 256 tile that
repeats seamlessly: grass, dirt, rock, sand, snow, asphalt (worn, patched),
road (a road's whole width with wheel tracks and a dashed centre line),
foliage and bark.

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


# ---------------------------------------------------------------- surfaces
# Tileable pictures of the ground and the roads, sampled by the renderer at
# so many metres a tile. Every pattern is periodic over the picture, so the
# edges meet. The renderer draws each surface in its object's own colour and
# takes from the picture only how each texel differs from the picture's mean,
# so these colours set the character (hue shifts, grain), not the shade.


def _lattice(period, seed):
    """A period x period grid of values in 0..1 from an integer hash (the same on every run)."""
    grid = []
    for j in range(period):
        row = []
        for i in range(period):
            h = (i * 374761393 + j * 668265263 + seed * 2147483647) & 0xFFFFFFFF
            h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
            h ^= h >> 16
            row.append((h & 0xFFFFFF) / float(0xFFFFFF))
        grid.append(row)
    return grid


def value_noise(size, period, seed):
    """A size x size field of smooth value noise repeating every `period` cells across the picture."""
    g = _lattice(period, seed)
    scale = period / float(size)
    out = []
    for py in range(size):
        fy = py * scale
        j = int(fy)
        ty = fy - j
        ty = ty * ty * (3 - 2 * ty)
        r0, r1 = g[j % period], g[(j + 1) % period]
        row = []
        for px in range(size):
            fx = px * scale
            i = int(fx)
            tx = fx - i
            tx = tx * tx * (3 - 2 * tx)
            i0, i1 = i % period, (i + 1) % period
            a = r0[i0] + (r0[i1] - r0[i0]) * tx
            b = r1[i0] + (r1[i1] - r1[i0]) * tx
            row.append(a + (b - a) * ty)
        out.append(row)
    return out


def fbm(size, period, octaves, seed, gain=0.5):
    """Octaves of value noise, each twice as fine; the sum stays in 0..1."""
    total = [[0.0] * size for _ in range(size)]
    amplitude, weight = 1.0, 0.0
    for o in range(octaves):
        layer = value_noise(size, period << o, seed + 101 * o)
        for y in range(size):
            t, l = total[y], layer[y]
            for x in range(size):
                t[x] += l[x] * amplitude
        weight += amplitude
        amplitude *= gain
    return [[v / weight for v in row] for row in total]


def speckles(size, count, seed, radius):
    """Small round stones scattered over the tile (wrapping at its edges): a field of 0..1 cover."""
    field = [[0.0] * size for _ in range(size)]
    state = seed * 2654435761 & 0xFFFFFFFF

    def rand():
        nonlocal state
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        return state / 4294967296.0

    for _ in range(count):
        cx, cy, rad = rand() * size, rand() * size, radius * (0.5 + rand())
        shade = 0.5 + rand() * 0.5
        reach = int(rad) + 2
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                d = math.hypot(dx + 0.5 - (cx % 1), dy + 0.5 - (cy % 1)) / rad
                if d < 1.0:
                    x, y = (int(cx) + dx) % size, (int(cy) + dy) % size
                    field[y][x] = max(field[y][x], shade * (1.0 - d * d))
    return field


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def smooth(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def to_rows(size, colour_at):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            c = colour_at(x, y)
            row += bytes((max(0, min(255, round(c[0] * 255))), max(0, min(255, round(c[1] * 255))),
                          max(0, min(255, round(c[2] * 255))), 255))
        rows.append(bytes(row))
    return rows


SURFACE_SIZE = 256


def grass():
    s = SURFACE_SIZE
    patches, clumps, blades = fbm(s, 4, 3, 11), fbm(s, 16, 2, 12), value_noise(s, 128, 13)
    streak = value_noise(s, 64, 14)

    def at(x, y):
        c = mix((0.27, 0.47, 0.18), (0.45, 0.55, 0.22), smooth(0.35, 0.7, patches[y][x]))
        k = 0.78 + 0.3 * clumps[y][x] + 0.22 * (blades[y][x] - 0.5) + 0.12 * (streak[y][(x * 3) % s] - 0.5)
        return tuple(v * k for v in c)
    return s, to_rows(s, at)


def dirt():
    s = SURFACE_SIZE
    base, grain, stones = fbm(s, 4, 4, 21), value_noise(s, 128, 22), speckles(s, 260, 23, 2.2)

    def at(x, y):
        c = mix((0.40, 0.31, 0.21), (0.56, 0.45, 0.32), base[y][x])
        c = tuple(v * (0.88 + 0.24 * grain[y][x]) for v in c)
        return mix(c, (0.62, 0.58, 0.52), stones[y][x] * 0.8)
    return s, to_rows(s, at)


def rock():
    s = SURFACE_SIZE
    base, fine = fbm(s, 4, 5, 31), value_noise(s, 64, 32)
    ridge = fbm(s, 8, 3, 33)

    def at(x, y):
        crack = 1.0 - smooth(0.0, 0.06, abs(ridge[y][x] - 0.5))
        c = mix((0.42, 0.41, 0.40), (0.62, 0.60, 0.57), base[y][x])
        c = tuple(v * (0.9 + 0.2 * fine[y][x]) for v in c)
        return mix(c, (0.2, 0.2, 0.21), crack * 0.7)
    return s, to_rows(s, at)


def sand():
    s = SURFACE_SIZE
    warp, grain = fbm(s, 4, 3, 41), value_noise(s, 128, 42)

    def at(x, y):
        # Wind ripples: a whole number of waves across the tile, bent by the warp.
        ripple = 0.5 + 0.5 * math.sin(2 * math.pi * (y * 10.0 / s + x * 2.0 / s + warp[y][x] * 1.6))
        c = mix((0.78, 0.64, 0.44), (0.90, 0.79, 0.58), 0.55 * ripple + 0.45 * warp[y][x])
        return tuple(v * (0.93 + 0.14 * grain[y][x]) for v in c)
    return s, to_rows(s, at)


def snow():
    s = SURFACE_SIZE
    drift, grain, sparkle = fbm(s, 4, 4, 51), value_noise(s, 64, 52), value_noise(s, 256, 53)

    def at(x, y):
        c = mix((0.80, 0.85, 0.94), (0.97, 0.98, 1.0), smooth(0.3, 0.75, drift[y][x]))
        c = tuple(v * (0.95 + 0.08 * grain[y][x]) for v in c)
        return mix(c, (1.0, 1.0, 1.0), smooth(0.86, 0.95, sparkle[y][x]))
    return s, to_rows(s, at)


def _asphalt_at(base, grain, stones, patches, x, y):
    c = (0.20 + 0.06 * base[y][x],) * 3
    c = tuple(v * (0.85 + 0.3 * grain[y][x]) for v in c)
    c = mix(c, (0.42, 0.41, 0.40), stones[y][x] * 0.6)
    # Patched and worn places: smoother, a shade lighter or darker.
    p = patches[y][x]
    return mix(c, (0.15, 0.15, 0.16), smooth(0.66, 0.74, p) * 0.3) if p > 0.6 else mix(c, (0.3, 0.3, 0.3),
                                                                                       smooth(0.34, 0.26, p) * 0.2)


def asphalt():
    s = SURFACE_SIZE
    base, grain, stones, patches = fbm(s, 4, 3, 61), value_noise(s, 128, 62), speckles(s, 500, 63, 1.2), \
        fbm(s, 2, 3, 64)
    return s, to_rows(s, lambda x, y: _asphalt_at(base, grain, stones, patches, x, y))


ROAD_TILE_LENGTH = 12.0  # metres along the road one picture covers: one dash and its gap


def road():
    """A whole road's width across (u) and 12 m of it along (v): worn wheel tracks and a dashed centre line."""
    s = SURFACE_SIZE
    base, grain, stones, patches = fbm(s, 4, 3, 71), value_noise(s, 128, 72), speckles(s, 500, 73, 1.2), \
        fbm(s, 2, 3, 74)
    flake = value_noise(s, 64, 75)

    def at(x, y):
        c = _asphalt_at(base, grain, stones, patches, x, y)
        u = (x + 0.5) / s
        v = (y + 0.5) / s
        # Polished wheel tracks in each lane, a quarter of the width in from either edge.
        track = max(math.exp(-((u - t) / 0.05) ** 2) for t in (0.17, 0.33, 0.67, 0.83))
        c = tuple(k * (1.0 - 0.12 * track) for k in c)
        # The dashed line: 4 m of paint, 8 m of gap, 0.2 m wide; the paint worn in flakes.
        across = abs(u - 0.5) * 14.0
        if across < 0.12 and v < 4.0 / ROAD_TILE_LENGTH:
            paint = smooth(0.12, 0.08, across) * (0.55 + 0.45 * smooth(0.25, 0.5, flake[y][x]))
            c = mix(c, (0.93, 0.92, 0.86), paint)
        return c
    return s, to_rows(s, at)


def foliage():
    s = SURFACE_SIZE
    clumps, leaves, holes = fbm(s, 8, 3, 81), value_noise(s, 128, 82), value_noise(s, 32, 83)

    def at(x, y):
        c = mix((0.16, 0.34, 0.14), (0.34, 0.52, 0.2), clumps[y][x])
        c = tuple(v * (0.75 + 0.5 * leaves[y][x]) for v in c)
        return mix(c, (0.06, 0.12, 0.06), smooth(0.62, 0.75, holes[y][x]) * 0.7)
    return s, to_rows(s, at)


def bark():
    s = SURFACE_SIZE
    warp, grain = fbm(s, 4, 2, 91), value_noise(s, 64, 92)

    def at(x, y):
        # Furrows up the trunk: a whole number of ridges across the tile, wandering as they climb.
        f = 0.5 + 0.5 * math.sin(2 * math.pi * (x * 12.0 / s + warp[y][x] * 1.5))
        c = mix((0.26, 0.18, 0.11), (0.46, 0.34, 0.22), smooth(0.3, 0.7, f))
        return tuple(v * (0.85 + 0.3 * grain[y][x]) for v in c)
    return s, to_rows(s, at)


SURFACES = {
    "grass.png": grass,
    "dirt.png": dirt,
    "rock.png": rock,
    "sand.png": sand,
    "snow.png": snow,
    "asphalt.png": asphalt,
    "road.png": road,
    "foliage.png": foliage,
    "bark.png": bark,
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
    for name, make in SURFACES.items():
        s, rows = make()
        size = write_png(os.path.join(args.out_dir, name), s, s, rows)
        print("wrote %s (%d x %d, %d bytes)" % (os.path.relpath(os.path.join(args.out_dir, name)), s, s, size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
