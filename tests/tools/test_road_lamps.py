#!/usr/bin/env python3
"""The street lamps of the night career level as a driver meets them: posts just off the shoulders
on both sides, each arm reaching in over the road with a light that shines only at night, lamps all
the way down the road with no long dark stretch, and lamps either side of every gate. Day levels
have none.

Reads the committed content: content/scenes/gameplay.json.
"""

import json
import math
import os
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))

import level_themes  # noqa: E402
import road_lamps  # noqa: E402

LONGEST_DARK = 2 * road_lamps.LAMP_SPACING + 10.0  # metres of road with no lamp beside it: one beat lamp may give way
GATE_REACH = 30.0  # a lamp stands within this of each gate's middle, on each side


def load_scene():
    with open(os.path.join(ROOT, "content", "scenes", "gameplay.json"), encoding="utf-8") as f:
        return json.load(f)


def child(o, name):
    for c in o.get("children", []):
        if c["name"] == name:
            return c
    return None


def level(scene, n):
    old = next(o for o in scene["objects"] if o["name"] == "OldLevels")
    return child(old, "Level%d" % n)


def line(group):
    return [(p["position"][0], p["position"][2]) for p in child(group, "DrivingLine")["children"]]


def nearest_on_line(points, x, z):
    """(distance from the line, metres down it, left of it?) for the point (x, z)."""
    best = None
    along = 0.0
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        dx, dz = bx - ax, bz - az
        length = math.hypot(dx, dz)
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (length * length))) if length else 0.0
        px, pz = ax + dx * t, az + dz * t
        d = math.hypot(x - px, z - pz)
        if best is None or d < best[0]:
            # +x is the left of a car looking along +z: left is (dz, -dx).
            best = (d, along + t * length, (x - px) * dz - (z - pz) * dx > 0)
        along += length
    return best


def world_point(lamp, local):
    """A point given in the lamp's own axes (turned about y by its heading), in the world's (x, z)."""
    h = math.radians(lamp.get("rotation", [0, 0, 0])[1])
    x, z = local[0], local[2]
    return (lamp["position"][0] + x * math.cos(h) + z * math.sin(h),
            lamp["position"][2] - x * math.sin(h) + z * math.cos(h))


class NightRoadLamps(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scene = load_scene()
        cls.night = [n for n, t in sorted(level_themes.CAREER_THEMES.items()) if t["night"]]

    def test_only_night_levels_have_street_lamps(self):
        self.assertTrue(self.night)
        for n in level_themes.CAREER_THEMES:
            with self.subTest(level=n):
                self.assertEqual(child(level(self.scene, n), "Lamps") is not None, n in self.night)

    def test_each_lamp_stands_off_the_shoulder_with_its_light_reaching_in_over_the_road(self):
        for n in self.night:
            group = level(self.scene, n)
            points = line(group)
            for lamp in child(group, "Lamps")["children"]:
                with self.subTest(level=n, lamp=lamp["name"]):
                    foot, _, _ = nearest_on_line(points, lamp["position"][0], lamp["position"][2])
                    self.assertGreater(foot, 10.5, "on the shoulder")
                    self.assertLess(foot, 14.0, "too far out to light the road")
                    light_obj = child(lamp, "Light")
                    head, _, _ = nearest_on_line(points, *world_point(lamp, light_obj["position"]))
                    self.assertAlmostEqual(foot - head, road_lamps.ARM_REACH, delta=1.0)
                    light = next(c for c in light_obj["components"] if c["type"] == "Light")
                    self.assertTrue(light.get("nightOnly"))
                    self.assertGreater(light["range"], foot - road_lamps.ARM_REACH)
                    self.assertGreater(light["intensity"], 0)
                    self.assertTrue(any(c["type"] == "BoxCollider" for c in child(lamp, "Post")["components"]),
                                    "a car that runs wide knocks into the post")

    def test_lamps_line_the_whole_road_on_both_sides_and_stand_at_every_gate(self):
        for n in self.night:
            group = level(self.scene, n)
            points = line(group)
            length = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:]))
            spots = sorted(nearest_on_line(points, o["position"][0], o["position"][2])[1:]
                           for o in child(group, "Lamps")["children"])
            with self.subTest(level=n):
                alongs = [0.0] + [s for s, _ in spots] + [length]
                gaps = [b - a for a, b in zip(alongs, alongs[1:])]
                self.assertLessEqual(max(gaps), LONGEST_DARK, "a long dark stretch")
                self.assertGreater(sum(1 for _, left in spots if left), len(spots) // 3)
                self.assertGreater(sum(1 for _, left in spots if not left), len(spots) // 3)
            for gate in [c for c in group["children"] if c["name"].startswith("CP")]:
                with self.subTest(level=n, gate=gate["name"]):
                    at = nearest_on_line(points, gate["position"][0], gate["position"][2])[1]
                    sides = {left for s, left in spots if abs(s - at) <= GATE_REACH}
                    self.assertEqual(sides, {True, False})

    def test_no_two_lamps_crowd_each_other(self):
        for n in self.night:
            lamps = child(level(self.scene, n), "Lamps")["children"]
            for i, a in enumerate(lamps):
                for b in lamps[i + 1:]:
                    d = math.hypot(a["position"][0] - b["position"][0], a["position"][2] - b["position"][2])
                    self.assertGreaterEqual(d, road_lamps.NEAR_ANOTHER - 1e-3, (a["name"], b["name"]))


if __name__ == "__main__":
    unittest.main()
