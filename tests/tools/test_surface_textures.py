"""The surface pictures of tools/make_textures.py: the committed files are what it writes, and each tile repeats
without a seam (the last row and column meet the first as smoothly as any two neighbours)."""

import os
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))

import make_textures  # noqa: E402

COMMITTED = os.path.join(HERE, "..", "..", "content", "textures")


def read_rows(data):
    """Rows of (r, g, b) from a PNG as write_png makes it: RGBA, 8 bits, every row unfiltered."""
    width = int.from_bytes(data[16:20], "big")
    pos, idat = 8, b""
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        if data[pos + 4:pos + 8] == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + width * 4
    rows = []
    for y in range(len(raw) // stride):
        row = raw[y * stride + 1:(y + 1) * stride]
        rows.append([tuple(row[x * 4:x * 4 + 3]) for x in range(width)])
    return rows


def step(a, b):
    return sum(abs(p - q) for p, q in zip(a, b)) / 3.0


def mean_step(pairs):
    pairs = list(pairs)
    return sum(step(a, b) for a, b in pairs) / len(pairs)


class SurfacePictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.made = {}
        with tempfile.TemporaryDirectory() as out:
            for name, make in make_textures.SURFACES.items():
                size, rows = make()
                path = os.path.join(out, name)
                make_textures.write_png(path, size, size, rows)
                with open(path, "rb") as f:
                    cls.made[name] = f.read()

    def test_the_committed_pictures_are_what_the_generator_writes(self):
        for name, data in self.made.items():
            with self.subTest(name):
                with open(os.path.join(COMMITTED, name), "rb") as f:
                    self.assertEqual(f.read(), data, "content/textures/%s is not what tools/make_textures.py writes; "
                                                     "run it and commit" % name)

    def test_every_tile_repeats_without_a_seam(self):
        for name, data in self.made.items():
            rows = read_rows(data)
            n = len(rows)
            inside_down = mean_step((rows[y][x], rows[y + 1][x]) for y in range(n - 1) for x in range(0, n, 4))
            seam_down = mean_step((rows[n - 1][x], rows[0][x]) for x in range(n))
            with self.subTest(name, along="down"):
                self.assertLess(seam_down, inside_down * 2.5 + 2.0)
            if name == "road.png":  # across, the road picture spans one road from edge to edge
                continue
            inside_across = mean_step((rows[y][x], rows[y][x + 1]) for y in range(0, n, 4) for x in range(n - 1))
            seam_across = mean_step((rows[y][n - 1], rows[y][0]) for y in range(n))
            with self.subTest(name, along="across"):
                self.assertLess(seam_across, inside_across * 2.5 + 2.0)


if __name__ == "__main__":
    unittest.main()
