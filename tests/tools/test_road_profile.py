#!/usr/bin/env python3
"""The height profile the roads are laid at: a cutting through a crest lets the next gate be seen
and keeps within the grade a road may climb, and its brows are rounded so a car over them at speed
keeps its wheels on the road.

Regression: career level 6 had a cutting whose edge folded from level to 5.8 % down within one
road step (a 63 m brow) just before a 120 m bend; cars at 117 km/h left the road there and spun.
"""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

import terrain_roads  # noqa: E402

EYE, TARGET = 3.0, 7.0


def hill_road(length, height, width):
    """A straight road laid over a smooth hill of `height` metres in its middle."""
    points, bends = terrain_roads.lay_out((0.0, 0.0, 0.0), [(length, 0, 0)])
    for p in points:
        p.h = height * math.exp(-((p.s - length / 2) / width) ** 2)
    return terrain_roads.Road("Hill", points, bends, "career")


def sharpest_brow(points):
    """The smallest radius (metres) of any crest of the profile."""
    step = points[1].s - points[0].s
    worst = min((a.h - 2 * b.h + c.h) / (step * step) for a, b, c in zip(points, points[1:], points[2:]))
    return -1.0 / worst if worst < 0 else math.inf


class Cuttings(unittest.TestCase):
    def test_a_cutting_opens_the_sight_keeps_the_grade_and_rounds_its_brows(self):
        cases = [
            # (road length, hill height, hill width)
            ("low wide hill", 900.0, 8.0, 200.0),
            ("high narrow hill", 900.0, 25.0, 90.0),
            ("short road over a steep knoll", 500.0, 15.0, 40.0),
        ]
        for name, length, height, width in cases:
            with self.subTest(name):
                road = hill_road(length, height, width)
                a, b = road.points[0], road.points[-1]
                terrain_roads.cut_crests(road, [a, b], lambda x, z: (0.0, 0.0), EYE, [TARGET])
                ground = lambda x, z: road.point_at(z).h  # the road is its own ground here
                self.assertTrue(terrain_roads.sight_clear(a, b, ground, EYE, TARGET))
                step = road.points[1].s - road.points[0].s
                for p, q in zip(road.points, road.points[1:]):
                    self.assertLessEqual(abs(q.h - p.h) / step, terrain_roads.MAX_GRADE + 1e-6)
                self.assertGreaterEqual(sharpest_brow(road.points), terrain_roads.CREST_RADIUS * 0.99)

    def test_a_road_with_nothing_in_the_way_is_left_as_it_lies(self):
        road = hill_road(900.0, 0.5, 200.0)
        before = [p.h for p in road.points]
        terrain_roads.cut_crests(road, [road.points[0], road.points[-1]], lambda x, z: (0.0, 0.0), EYE, [TARGET])
        self.assertEqual([p.h for p in road.points], before)


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=1))
