#!/usr/bin/env python3
"""Draws the play scene's ground plan (every road, each route in its own colour, and the gates)
into a PNG, a metre scale of 10 m a pixel: for laying out routes that keep apart.

Usage: terrain_map.py OUT.png
"""

import struct
import sys
import zlib

import make_gameplay

COLOURS = [(230, 60, 50), (60, 140, 230), (240, 180, 30), (60, 190, 90), (170, 80, 200), (240, 120, 40),
           (40, 200, 200), (200, 60, 140), (120, 120, 40), (90, 90, 220)]


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    plans, spokes, loop, roads, pads = make_gameplay.plan_levels([], check=False)
    xs = [p.x for r in roads for p in r.points]
    zs = [p.z for r in roads for p in r.points]
    scale = 10.0
    x0, z0 = min(xs) - 300, min(zs) - 300
    w, h = int((max(xs) + 300 - x0) / scale), int((max(zs) + 300 - z0) / scale)
    px = bytearray([245, 245, 240] * (w * h))

    def dot(x, z, c, r=1):
        # North (+z) up, +x to the right.
        i, j = int((x - x0) / scale), h - 1 - int((z - z0) / scale)
        for b in range(j - r, j + r + 1):
            for a in range(i - r, i + r + 1):
                if 0 <= a < w and 0 <= b < h:
                    px[(b * w + a) * 3:(b * w + a) * 3 + 3] = bytes(c)

    for x in range(int(x0 // 1000) * 1000, int(max(xs) + 300), 1000):
        for z in range(int(z0), int(max(zs) + 300), 20):
            dot(x, z, (200, 200, 200), 0)
    for z in range(int(z0 // 1000) * 1000, int(max(zs) + 300), 1000):
        for x in range(int(x0), int(max(xs) + 300), 20):
            dot(x, z, (200, 200, 200), 0)
    for road in roads:
        c = (90, 90, 90)
        if road.group == "career":
            c = COLOURS[int(road.name[5:]) - 1]
        for p in road.points:
            dot(p.x, p.z, c, 2)
    for plan in plans:
        for s in plan["gates"]:
            p = plan["road"].point_at(s)
            dot(p.x, p.z, (0, 0, 0), 4)
        p = plan["road"].points[0]
        dot(p.x, p.z, (255, 255, 255), 5)
        dot(p.x, p.z, COLOURS[plan["level"] - 1], 3)
    write_png(sys.argv[1], w, h, px)
    for plan in plans:
        r = plan["road"]
        print("career %2d: %5.0f m, %d gates, ends at (%.0f, %.0f)" % (plan["level"], r.length, len(plan["gates"]),
                                                                    r.points[-1].x, r.points[-1].z))


if __name__ == "__main__":
    main()
