#!/usr/bin/env python3
"""How the play scene's land and roads are painted: every piece of ground carries the picture of
its kind (the themes' grass, dirt, sand and snow, rock on the steep slopes); the roads' lines lie
just over the asphalt all along, the centre line dashed on the straights and solid round the tight
bends.

Reads the committed content (content/scenes/gameplay.json and its meshes) and, for the centre
line's beat, tools/terrain_ribbons.py itself.
"""

import math
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))

import make_gameplay  # noqa: E402
import terrain_ribbons  # noqa: E402
import terrain_roads  # noqa: E402
from test_level_ground import CONTENT, Ground, child, load_scene, placed, read_obj, top  # noqa: E402

STEEP = 0.35      # rise a metre: ground this steep is bare rock, mostly
FLAT = 0.05       # and ground this flat hardly ever is
PAINT_LIFT = (0.01, 0.05)  # metres the paint may lie over the asphalt under it: both meshes' centimetres are rounded
NUDGES = ((0, 0), (0.02, 0), (-0.02, 0), (0, 0.02), (0, -0.02))  # the meshes' vertices are rounded to the centimetre


def is_piece_of(name, road):
    """Whether a piece named `name` is one of the surface pieces `road` + number."""
    return name.startswith(road) and name[len(road):].isdigit()



def renderer(o):
    return next(c for c in o["components"] if c["type"] == "MeshRenderer")


def slope(tri):
    a, b, c = tri
    u = [b[k] - a[k] for k in range(3)]
    v = [c[k] - a[k] for k in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    return math.hypot(n[0], n[2]) / max(1e-9, abs(n[1]))


class GroundPictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pieces = child(top(load_scene(), "Terrain"), "Ground")["children"]

    def kind(self, piece):
        return renderer(piece)["mesh"].rsplit("_", 1)[1][:-len(".obj")]

    def test_every_ground_piece_carries_the_picture_of_its_kind_by_world_position(self):
        for piece in self.pieces:
            with self.subTest(piece=piece["name"]):
                r = renderer(piece)
                picture, scale = make_gameplay.land_picture(self.kind(piece))
                self.assertEqual(r.get("texture"), picture)
                self.assertEqual(r.get("textureScale"), [scale, scale])
                self.assertNotIn("textureMapping", r)  # by world position: the chunks batch together
                self.assertTrue(os.path.exists(os.path.join(CONTENT, picture)), picture)

    def test_the_land_shows_every_kind_of_ground(self):
        self.assertEqual({self.kind(p) for p in self.pieces}, {"grass", "dirt", "sand", "snow", "rock"})

    def test_rock_lies_on_the_steep_ground_and_hardly_anywhere_flat(self):
        steep = steep_rock = rocks = flat_rocks = 0
        for piece in self.pieces:
            vertices, faces = read_obj(os.path.join(CONTENT, renderer(piece)["mesh"]))
            rock = self.kind(piece) == "rock"
            for f in faces:
                s = slope([vertices[i] for i in f])
                if rock:
                    rocks += 1
                    flat_rocks += s < FLAT
                if s > STEEP:
                    steep += 1
                    steep_rock += rock
        self.assertGreater(steep, 0)
        # A corner of a cell at a cliff's foot is steep, so its flat neighbours may show rock too.
        self.assertLess(flat_rocks / rocks, 0.02, "%d of %d rock triangles lie flat" % (flat_rocks, rocks))
        self.assertGreaterEqual(steep_rock / steep, 0.75, "%d of %d steep triangles are rock" % (steep_rock, steep))


class RoadPaint(unittest.TestCase):
    def test_the_lines_lie_just_over_the_asphalt_of_their_piece_everywhere(self):
        scene = load_scene()
        terrain = top(scene, "Terrain")
        for group in ("Roads", "FreeRoads"):
            pieces = child(terrain, group)["children"]
            lines = [p for p in pieces if "Lines" in p["name"]]
            self.assertTrue(lines, group)
            roads = {}
            for piece in lines:
                # Paint at a piece's ends lies on the edge of its road's mesh: look in the whole road.
                road_name = "Loop" if group == "FreeRoads" else piece["name"].rsplit("Lines", 1)[0] + "Road"
                if road_name not in roads:
                    roads[road_name] = Ground(scene, group, lambda p, name=road_name: is_piece_of(p["name"], name))
                road = roads[road_name]
                vertices, _ = read_obj(os.path.join(CONTENT, renderer(piece)["mesh"]))
                with self.subTest(piece=piece["name"]):
                    for v in vertices:
                        x, y, z = placed(piece, v)
                        h = next((h for h in (road.height(x + dx, z + dz) for dx, dz in NUDGES) if h is not None), None)
                        self.assertIsNotNone(h, "paint off the road at (%.1f, %.1f)" % (x, z))
                        self.assertTrue(PAINT_LIFT[0] <= y - h <= PAINT_LIFT[1],
                                        "paint %.3f m over the road at (%.1f, %.1f)" % (y - h, x, z))

    def test_the_paint_is_not_part_of_what_the_wheels_touch(self):
        terrain = top(load_scene(), "Terrain")
        for group in ("Roads", "FreeRoads"):
            for piece in child(terrain, group)["children"]:
                if "Lines" in piece["name"]:
                    self.assertEqual([c["type"] for c in piece["components"]], ["MeshRenderer"], piece["name"])


class CentreLine(unittest.TestCase):
    def test_painted_stretches(self):
        dash, paint = terrain_ribbons.DASH, terrain_ribbons.DASH_LENGTH
        cases = [
            # (s from, s to, solid stretches, painted stretches)
            ("straight", 0.0, 3 * dash, [], [(k * dash, k * dash + paint) for k in range(3)]),
            ("starts inside a dash", 2.0, dash + 1.0, [], [(2.0, paint), (dash, dash + 1.0)]),
            ("starts in a gap", paint + 1.0, dash + 1.0, [], [(dash, dash + 1.0)]),
            ("solid in the middle", 0.0, 5 * dash, [(dash + 1.0, 3 * dash)],
             [(0.0, paint), (dash + 1.0, 3 * dash), (3 * dash, 3 * dash + paint), (4 * dash, 4 * dash + paint)]),
            ("solid throughout", 10.0, 50.0, [(0.0, 100.0)], [(10.0, 50.0)]),
        ]
        for name, s0, s1, solid, expected in cases:
            with self.subTest(name):
                got = terrain_ribbons.centre_stretches(s0, s1, solid)
                self.assertEqual(len(got), len(expected), got)
                for (a, b), (c, d) in zip(got, expected):
                    self.assertAlmostEqual(a, c)
                    self.assertAlmostEqual(b, d)

    def test_tight_bends_and_their_approaches_are_solid_and_wide_ones_dashed(self):
        reach, tight = terrain_ribbons.SOLID_REACH, terrain_ribbons.SOLID_RADIUS
        bends = [(100.0, 160.0, 90, tight), (170.0, 200.0, -45, tight * 0.5), (400.0, 500.0, 30, tight * 1.6)]
        self.assertEqual(terrain_ribbons.solid_centre(bends), [(100.0 - reach, 200.0 + reach)])

    def test_a_laid_road_has_even_dashes_on_its_straight(self):
        points, bends = terrain_roads.lay_out((0.0, 0.0, 0.0), [(200.0, 180, 50.0), (100.0, 0, 0)])
        solid = terrain_ribbons.solid_centre(bends)
        thin = terrain_ribbons.thinned(points)
        vertices, _ = read_text(terrain_ribbons.lines_obj(thin, (0.0, 0.0, 0.0), solid, (1, 1, 1), (1, 1, 0)))
        centre = [v for v in vertices if v[3:] == (1, 1, 0)]
        on_straight = sorted(v[2] for v in centre if abs(v[0]) < 1.0 and v[2] < bends[0][0] - terrain_ribbons.SOLID_REACH - 0.5)
        dashes = [[on_straight[0]]]
        for z in on_straight[1:]:  # a dash may have a vertex inside it, where the road's points are
            if z - dashes[-1][-1] > (terrain_ribbons.DASH - terrain_ribbons.DASH_LENGTH) / 2:
                dashes.append([])
            dashes[-1].append(z)
        lengths = [d[-1] - d[0] for d in dashes]
        self.assertGreater(len(lengths), 10)
        for length in lengths:
            self.assertAlmostEqual(length, terrain_ribbons.DASH_LENGTH, places=1)


def read_text(text):
    vertices, faces = [], []
    for line in text.splitlines():
        if line.startswith("v "):
            vertices.append(tuple(float(v) for v in line.split()[1:]))
        elif line.startswith("f "):
            faces.append(tuple(int(v) - 1 for v in line.split()[1:]))
    return vertices, faces


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=1))
