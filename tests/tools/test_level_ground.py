#!/usr/bin/env python3
"""The play scene's roads as a driver meets them: every checkpoint gate spans its road and
shoulders where it stands, square to the road; every point of every driving line has the ground
just under it, or a bridge; no ground pokes up through a road; every car stands at every start
with all four wheels on the road.

Reads the committed content: content/scenes/gameplay.json and its meshes.
"""

import json
import math
import os
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
SHOULDER_HALF = 10.0   # the road and its level shoulders reach this far either side of the centre line
ROAD_OVER_GROUND = (0.05, 5.0)  # metres the road lies over the ground: at least, and at most off a bridge (an embankment)
CAR_REST_HEIGHT = 0.75  # a start pose stands this far over the ground its wheels rest on
WHEEL_REACH = 0.1       # metres that ground may lie off the rest height and still meet the wheels
WHEEL_SPOTS = [(a * 1.2, b * 1.5) for a in (-1, 1) for b in (-1, 1)]  # (left, ahead): the widest, longest car's wheels


def load_scene():
    with open(os.path.join(CONTENT, "scenes", "gameplay.json"), encoding="utf-8") as f:
        return json.load(f)


def child(o, name):
    for c in o.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError(name)


def top(scene, name):
    for o in scene["objects"]:
        if o["name"] == name:
            return o
    raise KeyError(name)


def heading(o):
    return o.get("rotation", [0, 0, 0])[1]


def line_points(group):
    return [tuple(p["position"]) for p in child(group, "DrivingLine")["children"]]


def read_obj(path):
    vertices, faces = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("v "):
                vertices.append(tuple(float(v) for v in line.split()[1:4]))
            elif line.startswith("f "):
                faces.append(tuple(int(v.split("/")[0]) - 1 for v in line.split()[1:4]))
    return vertices, faces


def placed(o, v):
    """A vertex of object `o`'s mesh in the world (turned about y by its heading)."""
    x, y, z = o.get("position", [0, 0, 0])
    a = math.radians(heading(o))
    return (x + v[0] * math.cos(a) + v[2] * math.sin(a), y + v[1], z - v[0] * math.sin(a) + v[2] * math.cos(a))


class Ground:
    """The triangles of the ground (or of the pieces `keep` picks from another group under
    /Terrain), bucketed for height look-ups."""

    def __init__(self, scene, group="Ground", keep=lambda piece: True):
        self.buckets = {}
        ground = child(top(scene, "Terrain"), group)
        for chunk in filter(keep, ground["children"]):
            name = next(c["mesh"] for c in chunk["components"] if c["type"] == "MeshRenderer")
            vertices, faces = read_obj(os.path.join(CONTENT, name))
            world = [placed(chunk, v) for v in vertices]
            for f in faces:
                tri = [world[i] for i in f]
                xs, zs = [p[0] for p in tri], [p[2] for p in tri]
                for bx in range(int(min(xs) // 64), int(max(xs) // 64) + 1):
                    for bz in range(int(min(zs) // 64), int(max(zs) // 64) + 1):
                        self.buckets.setdefault((bx, bz), []).append(tri)

    def height(self, x, z):
        for a, b, c in self.buckets.get((int(x // 64), int(z // 64)), ()):
            d = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2])
            if abs(d) < 1e-9:
                continue
            u = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / d
            v = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / d
            w = 1 - u - v
            if min(u, v, w) >= -1e-6:
                return u * a[1] + v * b[1] + w * c[1]
        return None


def bridge_spans(scene):
    """(x, z) boxes of every bridge piece and its approaches."""
    spans = []
    roads = child(top(scene, "Terrain"), "Roads")
    for piece in roads["children"]:
        if "Bridge" not in piece["name"]:
            continue
        name = next(c["mesh"] for c in piece["components"] if c["type"] == "MeshRenderer")
        vertices, _ = read_obj(os.path.join(CONTENT, name))
        world = [placed(piece, v) for v in vertices]
        spans.append((min(p[0] for p in world) - 10, min(p[2] for p in world) - 10,
                      max(p[0] for p in world) + 10, max(p[2] for p in world) + 10))
    return spans


def routes(scene):
    """(name, group) of every career route and jump course."""
    out = [(g["name"], g) for g in top(scene, "OldLevels")["children"]]
    out += [(g["name"], g) for g in top(scene, "JumpLevels")["children"] if g["name"].startswith("Course")]
    return out


class CheckpointGates(unittest.TestCase):
    def test_every_gate_spans_its_road_and_shoulders_square_to_it(self):
        scene = load_scene()
        for name, group in routes(scene):
            line = line_points(group)
            gates = [c for c in group.get("children", []) if c.get("tag") == "CheckPoint"]
            if name.startswith("Level"):
                self.assertTrue(gates, name + " has no checkpoint gates")
            for gate in gates:
                with self.subTest(gate=name + "/" + gate["name"]):
                    gx, gy, gz = gate["position"]
                    i = min(range(len(line)), key=lambda k: math.hypot(line[k][0] - gx, line[k][2] - gz))
                    a, b = line[max(0, i - 1)], line[min(len(line) - 1, i + 1)]
                    road = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
                    off = abs((heading(gate) - road + 180) % 360 - 180)
                    self.assertLess(off, 8.0, "the gate stands %.1f degrees off square to the road" % off)
                    # Distance from the gate's middle to the road's centre line.
                    dx, dz = b[0] - a[0], b[2] - a[2]
                    length = math.hypot(dx, dz)
                    across = abs((gx - a[0]) * dz - (gz - a[2]) * dx) / length
                    box = next(c for c in gate["components"] if c["type"] == "BoxCollider")
                    half = box["size"][0] / 2
                    self.assertGreaterEqual(half - across, SHOULDER_HALF,
                                            "the gate reaches only %.1f m to one side" % (half - across))
                    self.assertLessEqual(gy - box["size"][1] / 2, line[i][1] + 0.5, "the gate floats over the road")
                    self.assertGreaterEqual(gy + box["size"][1] / 2, line[i][1] + 3.0, "the gate is buried")


class GroundUnderRoads(unittest.TestCase):
    def test_every_road_point_has_the_ground_just_under_it_or_a_bridge(self):
        scene = load_scene()
        ground = Ground(scene)
        spans = bridge_spans(scene)
        for name, group in routes(scene):
            for k, (x, y, z) in enumerate(line_points(group)):
                with self.subTest(point="%s/DrivingLine/P%d" % (name, k + 1)):
                    h = ground.height(x, z)
                    self.assertIsNotNone(h, "no ground at (%.0f, %.0f)" % (x, z))
                    if any(x0 <= x <= x1 and z0 <= z <= z1 for x0, z0, x1, z1 in spans):
                        self.assertLess(h, y, "the ground rises through the bridge")
                        continue
                    self.assertGreaterEqual(y - h, ROAD_OVER_GROUND[0], "the ground pokes through the road")
                    self.assertLessEqual(y - h, ROAD_OVER_GROUND[1], "the road floats %.2f m over the ground" % (y - h))


class StartPoses(unittest.TestCase):
    # Regression: career level 4 started at the very end of its road, downhill, and the cars' rear
    # wheels hung over lower ground; the car sat on its floor with no wheel down and never moved.
    def test_every_car_stands_at_every_start_with_all_four_wheels_on_the_road(self):
        scene = load_scene()
        ground = Ground(scene)
        asphalt = Ground(scene, "Roads", lambda piece: "Road" in piece["name"])
        for spawn in top(scene, "LevelSpawns")["children"]:
            x, y, z = spawn["position"]
            rest = y + child(spawn, "StartPose")["position"][1] - CAR_REST_HEIGHT
            a = math.radians(heading(spawn))
            for left, ahead in WHEEL_SPOTS:
                wx = x + left * math.cos(a) + ahead * math.sin(a)
                wz = z - left * math.sin(a) + ahead * math.cos(a)
                with self.subTest(spawn=spawn["name"], wheel=(left, ahead)):
                    road = asphalt.height(wx, wz)
                    self.assertIsNotNone(road, "the wheel at (%.1f, %.1f) stands off the road" % (wx, wz))
                    self.assertLessEqual(abs(road - rest), WHEEL_REACH,
                                         "the road lies %.2f m off the car's rest height" % (road - rest))
                    self.assertLess(ground.height(wx, wz), road, "the ground rises through the road at the start")


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=1))
