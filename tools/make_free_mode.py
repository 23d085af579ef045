#!/usr/bin/env python3
"""Builds the free-roam scene "FreeMode" into content/scenes/free_mode.json.

No clock, no route: an open world to drive with the vehicle chosen in the
garage, late on a clear afternoon.

Layout of the world (metres, y up, a vehicle looks along +z, +x is its left):
- A road loop of 800 x 600 round the middle, with a cross of two roads through
  it: T-junctions where the cross meets the loop, and a roundabout at the
  origin round a monument, over which a blimp circles.
- The start plaza on the south road, beside a pavilion whose turntable shows
  a car and whose lamps breathe slowly.
- A hill road off the east side of the loop: a climb with guard rails to a
  summit plateau with a lookout and flashing beacons, and back down.
- A ramp park in the north-west quarter: kickers, a table-top and banks, with
  tokens spinning over the jumps.
- Open ground everywhere else: pines, rocks and hay bales to knock about,
  and walls at the edge of the world.

Pulsing beacons stand at every junction. The HUD has the driving controls,
the camera, reset, pause and skip buttons (round badges and an arrow tag that
take taps only on their drawn shape), the skip confirmation, the pause panel
and the loading panel; the dashboard view shows the dashboard over the bottom
of the screen.

Usage: make_free_mode.py [--out FILE]   (default: content/scenes/free_mode.json)
The same bytes come out on every run.
"""

import math
import random
import sys

import driving_feel
import vehicle_roster
from free_roam_traffic import free_roam_traffic
from make_gameplay import (CAR_REST_HEIGHT, CONCRETE, GRASS, GROUND_TILE, ROAD_WIDTH, ROCK, SCENERY_DRAW_DISTANCE,
                           SCENERY_LAYER, Frame, box_collider, hold, hud_button, hud_rect, panel, pine,
                           point_segment_distance, rigidbody, road, vehicle, with_components)
from scene_kit import (WHITE, advert_manager, binding, curve, generate, label, light_animation, mesh, obj,
                       orvel_manager, part, point_light, stretch, vec)
from vehicle_body import body_parts

# --- the world -------------------------------------------------------------

LOOP_X = 400.0
LOOP_Z = 300.0
LOOP = [(-LOOP_X, -LOOP_Z), (LOOP_X, -LOOP_Z), (LOOP_X, LOOP_Z), (-LOOP_X, LOOP_Z)]
ROUNDABOUT_RADIUS = 30.0     # centre line of the ring road
ISLAND_RADIUS = 20.0
START = (0.0, -240.0, 0.0)   # x, z, heading: on the south road, facing the roundabout
WORLD_HALF = 1250.0          # the ground and its walls reach this far from the origin (whole ground tiles)

HILL_FOOT = (LOOP_X, -150.0)  # where the hill road leaves the loop, heading east
HILL_FLAT = 40.0              # metres of flat road before the climb
HILL_CLIMB = 240.0
HILL_HEIGHT = 18.0
SUMMIT = 70.0                 # the plateau's side

RAMP_PARK = (-200.0, 160.0)   # centre of the ramp park's pad
RAMP_PARK_SIZE = (180.0, 130.0)

PAVILION = (34.0, -196.0)

# The hill's traffic turns round on the flat this far along the hill road from the loop, and on the run-out.
HILL_TURN_NEAR = 22.0
HILL_TURN_FAR = HILL_FLAT + 2 * HILL_CLIMB + SUMMIT + 6.0

SUNSET_LOOK = {"type": "SceneLook", "sunDirection": vec(-0.55, 0.5, -0.3), "sunColor": vec(1.0, 0.86, 0.7),
               "ambient": vec(0.54, 0.56, 0.64), "skyTop": vec(0.2, 0.36, 0.7), "skyHorizon": vec(0.95, 0.78, 0.6),
               "fogColor": vec(0.93, 0.8, 0.66), "fogStart": 120, "fogEnd": 700, "cloudCover": 0.35,
               "grass": vec(0.36, 0.54, 0.22), "grassDry": vec(0.6, 0.6, 0.28)}

ASPHALT_PAD = (0.24, 0.24, 0.26, 1)
KERB = (0.85, 0.2, 0.15, 1)
RAIL = (0.78, 0.8, 0.84, 1)
EARTH = (0.46, 0.4, 0.28, 1)
HILL_GRASS = (0.34, 0.5, 0.24, 1)
RAMP_WOOD = (0.78, 0.6, 0.34, 1)
RAMP_BLUE = (0.22, 0.5, 0.9, 1)
HAY = (0.88, 0.74, 0.36, 1)
STONE = (0.66, 0.64, 0.6, 1)
BEACON_AMBER = (1.0, 0.62, 0.15, 1)
TOKEN_GOLD = (1.0, 0.8, 0.2, 1)
LAMP_WARM = (1.0, 0.86, 0.62, 1)


# A beacon's flash: up in a tenth of a second, down in half a second, dark until the next.
FLASH = curve((0, 0.2, 0, 0), (0.1, 4.0, 0, 0), (0.6, 0.2, 0, 0), (1.2, 0.2, 0, 0))
# The pavilion's lamps breathe: a slow swell and fall over three seconds.
BREATH = curve((0, 0.8, 0, 0), (1.5, 2.4, 0, 0), (3.0, 0.8, 0, 0))
# Turntables and tokens spin up from rest over a couple of seconds, then keep their pace.
SPIN_UP = curve((0, 0, 0, 0), (2.5, 1, 0, 0))


def pulsing_light(name, position, color, light_range, intensity_curve, default, children=None):
    return obj(name, position=position, components=[
        point_light(color, light_range, default), light_animation(intensity_curve, default)], children=children)


def beacon(name, x, z, y=0.0):
    """A post at a junction with an amber lamp that flashes and lights the road round it."""
    return obj(name, position=(x, y, z), children=[
        part("Post", "cylinder", (0, 2.0, 0), (0.35, 4.0, 0.35), (0.2, 0.2, 0.22, 1)),
        part("Lamp", "sphere", (0, 4.3, 0), 0.7, BEACON_AMBER, emissive=1.0),
        pulsing_light("Light", (0, 4.3, 0), BEACON_AMBER, 16.0, FLASH, 0.2),
    ])


# --- roads -----------------------------------------------------------------

def pad(name, x, z, size, heading=0.0, color=ASPHALT_PAD):
    """A square of asphalt that fills a corner or a junction."""
    return part(name, "box", (x, 0.021, z), (size, 0.04, size), color, rotation=(0, heading, 0))


def roundabout():
    """The ring road round the island, the island's grass and the monument, and a blimp circling overhead."""
    segments = 16
    ring = []
    for i in range(segments):
        a0 = 2 * math.pi * i / segments
        a1 = 2 * math.pi * (i + 1) / segments
        p0 = (ROUNDABOUT_RADIUS * math.sin(a0), ROUNDABOUT_RADIUS * math.cos(a0))
        p1 = (ROUNDABOUT_RADIUS * math.sin(a1), ROUNDABOUT_RADIUS * math.cos(a1))
        ring.append(road("Ring%d" % (i + 1), p0, p1, extra=2.5))
    monument = obj("Monument", children=[
        part("Island", "cylinder", (0, 0.15, 0), (2 * ISLAND_RADIUS, 0.3, 2 * ISLAND_RADIUS), HILL_GRASS),
        part("Kerb", "torus", (0, 0.1, 0), (2 * ISLAND_RADIUS + 0.6, 0.3, 2 * ISLAND_RADIUS + 0.6), KERB),
        obj("Plinth", position=(0, 1.5, 0), scale=(6, 3, 6), components=[mesh("box", STONE, shadow=True),
                                                                         box_collider()]),
        part("Column", "cylinder", (0, 9, 0), (2.2, 12, 2.2), STONE),
        part("Crown", "sphere", (0, 15.6, 0), 3.0, TOKEN_GOLD, emissive=0.4),
    ])
    # RotateAround circles the vertical line through the origin; the blimp goes round at its own height.
    blimp = obj("Blimp", position=(70, 48, 0), rotation=(0, 180, 0), components=[
        {"type": "RotateAround", "rotationSpeed": 5},
    ], children=[
        part("Envelope", "sphere", (0, 0, 0), (7, 7, 22), (0.95, 0.95, 0.97, 1)),
        part("Band", "cylinder", (0, 0, 0), (7.1, 2.2, 7.1), (0.9, 0.3, 0.15, 1), rotation=(90, 0, 0)),
        part("Gondola", "box", (0, -4.0, 1), (1.8, 1.2, 5), (0.25, 0.25, 0.3, 1)),
        part("FinTop", "box", (0, 3.6, -9), (0.3, 3.2, 3.4), (0.9, 0.3, 0.15, 1)),
        part("FinLeft", "box", (3.6, 0, -9), (3.2, 0.3, 3.4), (0.9, 0.3, 0.15, 1)),
        part("FinRight", "box", (-3.6, 0, -9), (3.2, 0.3, 3.4), (0.9, 0.3, 0.15, 1)),
    ])
    return obj("Roundabout", children=[obj("RingRoad", children=ring), monument, blimp])


def road_network():
    """The loop, the cross through the middle, their corner and junction pads and the beacons.
    Returns the scene object and the road centre lines (for keeping scenery off them)."""
    roads = []
    lines = []
    for i, a in enumerate(LOOP):
        b = LOOP[(i + 1) % len(LOOP)]
        roads.append(road("Loop%d" % (i + 1), a, b))
        lines.append((a, b))
    gap = ROUNDABOUT_RADIUS + ROAD_WIDTH / 2
    cross = [
        ("South", (0.0, -LOOP_Z), (0.0, -gap)),
        ("North", (0.0, gap), (0.0, LOOP_Z)),
        ("West", (-LOOP_X, 0.0), (-gap, 0.0)),
        ("East", (gap, 0.0), (LOOP_X, 0.0)),
    ]
    for name, a, b in cross:
        roads.append(road(name + "Road", a, b))
        lines.append((a, b))
    pads = [pad("Corner%d" % (i + 1), x, z, ROAD_WIDTH + 0.6) for i, (x, z) in enumerate(LOOP)]
    junctions = [(0.0, -LOOP_Z), (0.0, LOOP_Z), (-LOOP_X, 0.0), (LOOP_X, 0.0), HILL_FOOT]
    pads += [pad("Junction%d" % (i + 1), x, z, ROAD_WIDTH + 0.6) for i, (x, z) in enumerate(junctions)]
    beacons = []
    for i, (x, z) in enumerate(junctions):
        # On the outer corner of each junction, clear of both roads.
        ox = 12.0 if x >= 0 else -12.0
        oz = 12.0 if z >= 0 else -12.0
        beacons.append(beacon("Beacon%d" % (i + 1), x + ox, z + oz))
    return obj("Roads", children=roads + pads + beacons + [roundabout()]), lines


# --- the hill road ---------------------------------------------------------

HILL_CURVE = 60.0        # metres over which the grade changes at the foot and at the crest of each climb
HILL_CURVE_SLABS = 10    # straight slabs that round each change of grade
ROAD_TOP = 0.04          # a road's surface above the ground under it


def climb_height(s):
    """The road's rise `s` metres into a climb: a rounded foot, a steady grade, a rounded crest, so that
    nothing driving up it meets a sudden change of slope."""
    grade = HILL_HEIGHT / (HILL_CLIMB - HILL_CURVE)
    s = min(max(s, 0.0), HILL_CLIMB)
    if s < HILL_CURVE:
        return grade * s * s / (2 * HILL_CURVE)
    if s < HILL_CLIMB - HILL_CURVE:
        return grade * (s - HILL_CURVE / 2)
    return HILL_HEIGHT - grade * (HILL_CLIMB - s) ** 2 / (2 * HILL_CURVE)


def hill_height(ahead):
    """Height of the hill road's surface `ahead` metres east of the loop: flat, up, the summit, down, flat."""
    descent_end = HILL_FLAT + 2 * HILL_CLIMB + SUMMIT
    return ROAD_TOP + climb_height(min(ahead - HILL_FLAT, descent_end - ahead))


def climb_joints():
    """Where, metres into a climb, its slabs meet: close together round the foot and the crest."""
    step = HILL_CURVE / HILL_CURVE_SLABS
    foot = [i * step for i in range(HILL_CURVE_SLABS + 1)]
    return foot + [HILL_CLIMB - HILL_CURVE + i * step for i in range(HILL_CURVE_SLABS + 1)]


def hill_joints():
    """Every `ahead` where the hill road's slope changes, in order from the loop."""
    up = [HILL_FLAT + s for s in climb_joints()]
    descent_at = HILL_FLAT + HILL_CLIMB + SUMMIT
    down = [descent_at + HILL_CLIMB - s for s in reversed(climb_joints())]
    return up + down


def slab(name, center, heading, pitch, size, color, collide=True, tag=None):
    """A solid block of the world: drawn, and collided with unless `collide` is off."""
    components = [mesh("box", color)]
    if collide:
        components.append(box_collider())
    return obj(name, position=center, rotation=(pitch, heading, 0), scale=size, components=components, tag=tag)


def sloped(name, f, a0, a1, y0, y1, left, width, thickness, color, collide=True, tag=None):
    """A slab whose top face runs from height y0 `a0` metres ahead of `f` to y1 at `a1`, `left` metres aside."""
    run, rise = a1 - a0, y1 - y0
    slope = math.atan2(rise, run)
    # The centre sits half the thickness below the top face's middle, square to the slope.
    mid_a = (a0 + a1) / 2 + thickness / 2 * math.sin(slope)
    mid_y = (y0 + y1) / 2 - thickness / 2 * math.cos(slope)
    cx, _, cz = f.at(mid_a, left)
    # A few centimetres longer than its stretch, so neighbours meet without a gap or a step.
    return slab(name, (cx, mid_y, cz), f.heading, -math.degrees(slope), (width, thickness, math.hypot(run, rise) + 0.1),
                color, collide, tag)


def hill_road():
    """East from the loop: a flat run, the climb, the summit plateau, and the climb's twin back down on
    the far side, each climb rounded at its foot and crest. Guard rails line both climbs; the plateau has
    a lookout and two flashing beacons."""
    x0, z0 = HILL_FOOT
    f = Frame(x0, z0, 90.0)  # heading east
    climb_start = HILL_FLAT
    thickness = 1.0
    width = ROAD_WIDTH + 4
    pieces = [road("Approach", (x0, z0), f.ground(climb_start + 2))]
    summit_at = climb_start + HILL_CLIMB + SUMMIT / 2
    descent_at = climb_start + HILL_CLIMB + SUMMIT
    for name, start, sign in (("Climb", climb_start, 1), ("Descent", descent_at, -1)):
        joints = climb_joints()
        for k, (s0, s1) in enumerate(zip(joints, joints[1:])):
            a0, a1 = (start + s0, start + s1) if sign > 0 else (start + HILL_CLIMB - s1, start + HILL_CLIMB - s0)
            y0, y1 = hill_height(a0), hill_height(a1)
            n = "%s%d" % (name, k + 1)
            pieces.append(sloped(n, f, a0, a1, y0, y1, 0.0, width, thickness, (0.24, 0.24, 0.26, 1), tag=CONCRETE))
            # Grassy banks under the road, so it reads as a hill and not a bridge.
            for side in (1, -1):
                pieces.append(sloped(n + ("BankL" if side > 0 else "BankR"), f, a0, a1, y0 - 1.2, y1 - 1.2,
                                     side * (width / 2 + 9), 18, thickness, HILL_GRASS, collide=False))
            # Guard rails, stopping short of the climb's ends.
            if 0 < k < len(joints) - 2:
                for side in (1, -1):
                    pieces.append(sloped(n + ("RailL" if side > 0 else "RailR"), f, a0, a1, y0 + 0.8, y1 + 0.8,
                                         side * (width / 2 - 0.3), 0.3, 0.8, RAIL))
        # The earth below, a wedge of blocks stepping down with the slope, each as high as the road
        # at its lower end, so none shows through the road.
        steps = 12
        for s in range(steps):
            t = (s + 0.5) / steps
            low = start + HILL_CLIMB * (s / steps if sign > 0 else (s + 1) / steps)
            h = hill_height(low) - ROAD_TOP - 0.3
            if h <= 0.4:
                continue
            ex, _, ez = f.at(start + HILL_CLIMB * t)
            pieces.append(slab("%sEarth%d" % (name, s + 1), (ex, h / 2, ez), 90.0, 0.0,
                               (width + 34, h, HILL_CLIMB / steps + 0.2), EARTH, collide=False))
    sx, _, sz = f.at(summit_at)
    pieces += [
        slab("Summit", (sx, HILL_HEIGHT / 2, sz), 90.0, 0.0, (SUMMIT, HILL_HEIGHT, SUMMIT), EARTH),
        part("SummitGrass", "box", (sx, HILL_HEIGHT, sz), (SUMMIT + 0.2, 0.04, SUMMIT + 0.2), HILL_GRASS),
        # Deep into the hill: a thin box lets an odd ray slip through it.
        slab("SummitRoad", (sx, HILL_HEIGHT + ROAD_TOP - 0.25, sz), 90.0, 0.0, (ROAD_WIDTH, 0.5, SUMMIT + 0.2),
             (0.24, 0.24, 0.26, 1), tag=CONCRETE),
        obj("Lookout", position=f.at(summit_at, 24, HILL_HEIGHT), children=[
            part("Deck", "box", (0, 0.3, 0), (8, 0.6, 8), RAMP_WOOD, shadow=True),
            part("Roof", "box", (0, 4.2, 0), (9, 0.4, 9), KERB),
            part("PostA", "cylinder", (3.6, 2.2, 3.6), (0.4, 3.8, 0.4), RAMP_WOOD),
            part("PostB", "cylinder", (-3.6, 2.2, 3.6), (0.4, 3.8, 0.4), RAMP_WOOD),
            part("PostC", "cylinder", (3.6, 2.2, -3.6), (0.4, 3.8, 0.4), RAMP_WOOD),
            part("PostD", "cylinder", (-3.6, 2.2, -3.6), (0.4, 3.8, 0.4), RAMP_WOOD),
        ]),
    ]
    for i, side in enumerate((1, -1)):
        bx, _, bz = f.at(summit_at, side * 14, HILL_HEIGHT)
        pieces.append(beacon("SummitBeacon%d" % (i + 1), bx, bz, HILL_HEIGHT))
    ex, _, ez = f.at(descent_at + HILL_CLIMB + 1)
    # The run-out at the far foot is road to drive (and turn) on, as high as the road.
    pieces.append(slab("RunOut", (ex, ROAD_TOP - 0.25, ez), 90.0, 0.0, (ROAD_WIDTH + 8, 0.5, ROAD_WIDTH + 8),
                       (0.24, 0.24, 0.26, 1), tag=CONCRETE))
    end = f.ground(descent_at + HILL_CLIMB)
    return obj("HillRoad", children=pieces), [((x0, z0), end)], (f.ground(summit_at), SUMMIT)


# --- the ramp park ---------------------------------------------------------

def ramp(name, x, z, heading, size, color, height_offset=0.0):
    """A wedge to jump from: `size` is (width, height, length)."""
    w, h, l = size
    return obj(name, position=(x, height_offset + h / 2, z), rotation=(0, heading, 0), scale=(w, h, l),
               components=[mesh("ramp", color, shadow=True), {"type": "MeshCollider", "mesh": "ramp"}])


def token(name, x, y, z, phase):
    """A gold ring spinning over a jump."""
    return obj(name, position=(x, y, z), rotation=(0, phase, 0), components=[
        {"type": "Rotator", "curve": SPIN_UP, "speed": 3},
    ], children=[
        part("Ring", "torus", (0, 0, 0), (2.4, 0.5, 2.4), TOKEN_GOLD, rotation=(90, 0, 0), emissive=0.5),
        part("Star", "sphere", (0, 0, 0), (0.7, 0.7, 0.25), (1, 0.95, 0.6, 1), emissive=0.8),
    ])


def ramp_park():
    cx, cz = RAMP_PARK
    w, d = RAMP_PARK_SIZE
    pieces = [
        part("Pad", "box", (cx, 0.022, cz), (w, 0.04, d), ASPHALT_PAD),
        part("KerbSouth", "box", (cx, 0.1, cz - d / 2), (w, 0.2, 0.6), KERB),
        part("KerbNorth", "box", (cx, 0.1, cz + d / 2), (w, 0.2, 0.6), KERB),
    ]
    # Three kickers of rising height in a row, facing north.
    for i, (dx, h, l) in enumerate(((-60, 1.2, 7), (-20, 2.0, 9), (20, 3.0, 12))):
        pieces.append(ramp("Kicker%d" % (i + 1), cx + dx, cz - 30, 0, (8, h, l), RAMP_WOOD))
        pieces.append(token("Token%d" % (i + 1), cx + dx, h + 5.5, cz - 30 + l + 8, i * 30))
    # A table-top: up, across the top and down again, heading east.
    tx, tz = cx + 50, cz + 25
    pieces += [
        ramp("TableUp", tx - 14, tz, 90, (10, 2.5, 10), RAMP_BLUE),
        slab("TableTop", (tx, 1.25, tz), 90, 0, (10, 2.5, 18), RAMP_BLUE),
        ramp("TableDown", tx + 14, tz, 270, (10, 2.5, 10), RAMP_BLUE),
        token("Token4", tx, 8.0, tz, 90),
    ]
    # Two banks to carve round, and a line of cones to weave.
    pieces += [
        ramp("BankWest", cx - 80, cz + 20, 270, (30, 2.5, 8), RAMP_BLUE),
        ramp("BankEast", cx - 30, cz + 45, 0, (30, 2.0, 7), RAMP_WOOD),
    ]
    for i in range(8):
        pieces.append(obj("Cone%d" % (i + 1), position=(cx + 10 + i * 8, 0.45, cz - 55), components=[
            mesh("cylinder", (1.0, 0.45, 0.1, 1)), rigidbody(4), box_collider()],
            scale=(0.6, 0.9, 0.6)))
    return obj("RampPark", children=pieces)


# --- the start plaza and the pavilion --------------------------------------

def pavilion():
    """Beside the start: a glass-fronted pavilion whose turntable shows the first car of the garage,
    under lamps that breathe slowly."""
    px, pz = PAVILION
    showcase = vehicle_roster.ROSTER[0]
    lamps = [pulsing_light("Lamp%d" % (i + 1), (lx, 5.2, lz), LAMP_WARM, 11.0, BREATH, 0.8, children=[
        part("Bulb", "sphere", (0, 0, 0), 0.45, LAMP_WARM, emissive=1.0)])
        for i, (lx, lz) in enumerate(((-5, -5), (5, -5), (-5, 5), (5, 5)))]
    return obj("Pavilion", position=(px, 0, pz), children=[
        part("Floor", "box", (0, 0.1, 0), (18, 0.2, 18), (0.3, 0.31, 0.35, 1)),
        part("BackWall", "box", (8.8, 3, 0), (0.4, 6, 18), (0.86, 0.86, 0.88, 1)),
        part("SideWallN", "box", (0, 3, 8.8), (18, 6, 0.4), (0.86, 0.86, 0.88, 1)),
        part("SideWallS", "box", (0, 3, -8.8), (18, 6, 0.4), (0.86, 0.86, 0.88, 1)),
        part("Roof", "box", (0, 6.2, 0), (19, 0.4, 19), (0.2, 0.22, 0.26, 1)),
        part("Sign", "box", (-9.3, 6.9, 0), (0.3, 1.0, 10), (0.96, 0.6, 0.1, 1), emissive=0.6),
        part("Turntable", "cylinder", (0, 0.35, 0), (7, 0.3, 7), (0.2, 0.21, 0.25, 1)),
        obj("Display", position=(0, 0.5, 0), rotation=(0, 30, 0), components=[
            {"type": "Rotator", "curve": SPIN_UP, "speed": 0.6},
        ], children=[
            part("Top", "cylinder", (0, 0.005, 0), (6.6, 0.01, 6.6), (0.32, 0.33, 0.38, 1)),
        ] + body_parts(showcase.body, showcase.colour)),
    ] + lamps)


def start_plaza():
    x, z, h = START
    return obj("StartPoint", position=(x, CAR_REST_HEIGHT, z), rotation=(0, h, 0))


# --- open ground -----------------------------------------------------------

def hay_bale(name, x, z, heading):
    return obj(name, position=(x, 0.6, z), rotation=(0, heading, 0), components=[
        mesh("box", HAY, shadow=True), rigidbody(120), box_collider()], scale=(1.4, 1.2, 2.2))


def scenery(lines, keep_out, rng):
    """Pines, rocks and hay bales over the open ground, off every road and out of every circle in
    `keep_out` ((x, z, radius))."""

    def free(p, road_gap):
        if abs(p[0]) > WORLD_HALF - 40 or abs(p[1]) > WORLD_HALF - 40:
            return False
        if any(point_segment_distance(p, a, b) < road_gap for a, b in lines):
            return False
        return all(math.hypot(p[0] - x, p[1] - z) >= rad for x, z, rad in keep_out)

    out = []
    tries = 0
    while len(out) < 220 and tries < 20000:
        tries += 1
        # Most of it round the roads, the rest over the far fields.
        reach = 700.0 if rng.random() < 0.7 else WORLD_HALF
        p = (rng.uniform(-reach, reach), rng.uniform(-reach, reach))
        if not free(p, 22.0):
            continue
        if rng.random() < 0.75:
            out.append(pine("Pine%d" % (len(out) + 1), p[0], p[1], rng.uniform(0.9, 1.6)))
        else:
            s = rng.uniform(1.0, 2.6)
            out.append(part("Rock%d" % (len(out) + 1), "sphere", (p[0], 0.25 * s, p[1]), (1.6 * s, 1.0 * s, 1.3 * s),
                            ROCK, rotation=(0, rng.uniform(0, 180), 0), layer=SCENERY_LAYER))
    # Hay bales in a loose field south-west of the loop, to drive into.
    bales = []
    for i in range(12):
        x = -560 + (i % 4) * 14 + rng.uniform(-3, 3)
        z = -420 + (i // 4) * 16 + rng.uniform(-3, 3)
        bales.append(hay_bale("Bale%d" % (i + 1), x, z, rng.uniform(0, 180)))
    return obj("Scenery", children=out + [obj("HayField", children=bales)])


def ground():
    """One drawn slab of grass, flat collider planes in tiles (exact for the wheels' rays where two meet),
    and walls at the edge."""
    size = 2 * WORLD_HALF
    tiles = int(math.ceil(size / GROUND_TILE))
    x0 = -WORLD_HALF + GROUND_TILE / 2
    children = [
        obj("Ground", position=(0, -0.5, 0), scale=(size, 1, size), components=[mesh("box", GRASS)]),
        obj("GroundTiles", children=[
            obj("Tile%d_%d" % (i, j), position=(x0 + i * GROUND_TILE, 0.0, x0 + j * GROUND_TILE),
                scale=(GROUND_TILE, 1, GROUND_TILE), components=[{"type": "MeshCollider", "mesh": "plane"}])
            for i in range(tiles) for j in range(tiles)]),
    ]
    walls = []
    for side, (x, z, along_x) in enumerate(((0, WORLD_HALF, True), (0, -WORLD_HALF, True), (-WORLD_HALF, 0, False),
                                            (WORLD_HALF, 0, False))):
        walls.append(obj("Wall%d" % (side + 1), position=(x, 3, z), scale=(size, 6, 4) if along_x else (4, 6, size),
                         components=[mesh("box", (0.5, 0.46, 0.4, 1)), box_collider()]))
    children.append(obj("Walls", children=walls))
    return obj("Terrain", children=children)


# --- the vehicles ----------------------------------------------------------
#
# The play scene's cars, as they are there (body, wheels, controller, engine
# sound), without what only a level run uses: the checkpoint and contact
# components and the children they drive. Each gets the eye the dashboard
# camera sits at.

LEVEL_ONLY_COMPONENTS = {"LookAtCheckPoint", "checkp", "GetPoints"}
LEVEL_ONLY_CHILDREN = {"FinishView", "SpeedTrail", "BallHitSound", "CheckpointSound", "Burst1", "Burst2", "Burst3"}


def driver_eye(body):
    """On the driver's side (the left, +x), at window height, just behind the windscreen: close enough
    that the near clip passes through the windscreen pane, so the view is the road ahead."""
    width, height, screen_z, _ = body.windows
    y = height + 0.05 - CAR_REST_HEIGHT
    return obj("DriverEye", position=(width * 0.22, y, screen_z - 0.2))


def free_vehicle(n, v):
    car = vehicle(n, v)
    car["components"] = [c for c in car["components"] if c["type"] not in LEVEL_ONLY_COMPONENTS]
    car["children"] = [c for c in car["children"] if c["name"] not in LEVEL_ONLY_CHILDREN] + [driver_eye(v.body)]
    return car


# --- the HUD ---------------------------------------------------------------

RUN = "/Rig"
RUN_COMPONENT = "FreeModeGameManager"
DIM = (0.0, 0.0, 0.0, 0.62)
CARD = (0.12, 0.14, 0.2, 0.97)


def run_call(operation):
    return binding(RUN, RUN_COMPONENT, operation)


def show(path, shown=True):
    return binding(path, "GameObject", "SetActive", "true" if shown else "false")


def shaped_button(name, texture, xywh, on_click, caption, also=None):
    """A button drawn by its texture that takes taps only on the texture's opaque pixels. Its rectangle is
    anchored at its top-right corner, which is also where the tap mask measures from."""
    b = {"type": "Button", "color": vec(0, 0, 0, 0), "onClick": on_click}
    if also:
        b["alsoOnClick"] = also
    return obj(name, [hud_rect(xywh, (1, 0)), b,
                      {"type": "Image", "texture": "textures/" + texture, "textureReadable": True},
                      {"type": "AlphaButtonClickMask"}], [
        label("Caption", caption, 18, vec(1, 1, 1, 0.9), hud_rect((0, 22, xywh[2] + 20, 24), (0.5, 1))),
    ])


def dashboard_overlay():
    """The dashboard over the bottom of the screen, and the lit gauges over it; both show in the dashboard view."""
    area = hud_rect((0, 0, 1280, 360), (0.5, 1))
    return [
        obj("DashPanel", [area, {"type": "Image", "texture": "textures/dash_panel.png"}], active=False),
        obj("DashGauges", [dict(area), {"type": "Image", "texture": "textures/dash_gauges.png"}], active=False),
    ]


def skip_confirmation():
    # "No" also puts the confirmation away; "Yes" leaves the scene.
    no = hud_button("No", "NO", "skipLevelNoButton", (-135, -30, 230, 76), (0.5, 1), color=(0.3, 0.34, 0.45, 1),
                    target=(RUN, RUN_COMPONENT))
    no["components"][1]["alsoOnClick"] = [show("/HUD/SkipConfirm", False)]
    box = panel("Box", (0, 0, 640, 330), style="dialog", color=CARD, children=[
        label("Title", "SKIP THIS DRIVE?", 40, WHITE, hud_rect((0, 36, 580, 50), (0.5, 0))),
        label("Message", "You leave free roam for the results. Nothing is earned.", 24,
              vec(0.66, 0.7, 0.8, 1), hud_rect((0, 100, 580, 60), (0.5, 0))),
        no,
        hud_button("Yes", "YES, SKIP", "skipLevelyesButton", (135, -30, 230, 76), (0.5, 1),
                   color=(0.86, 0.22, 0.18, 1), target=(RUN, RUN_COMPONENT)),
    ])
    return panel("SkipConfirm", None, modal=True, fill=True, color=DIM, active=False, children=[box])


def hud():
    big = 150
    controls = obj("Controls", [stretch()], children=[
        hold("Left", "LEFT", "steer", -1, (30, -30, big, big), (0, 1), sprite="arrowLeft"),
        hold("Right", "RIGHT", "steer", 1, (30 + big + 20, -30, big, big), (0, 1), sprite="arrow"),
        hold("Accelerate", "GAS", "throttle", 1, (-30, -30, big, big + 40), (1, 1), pedal_color=(0.3, 0.85, 0.4, 1)),
        hold("Brake", "BRAKE", "brake", 1, (-(30 + big + 20), -30, big, big), (1, 1), pedal_color=(0.95, 0.3, 0.25, 1)),
        hold("Reverse", "REV", "throttle", -1, (-(30 + big + 20), -(30 + big + 20), big, 100), (1, 1),
             sprite="arrowDown"),
    ])
    buttons = obj("Buttons", [stretch()], children=[
        shaped_button("PauseButton", "hud_pause.png", (-20, 16, 96, 96), run_call("PauseButton"), "PAUSE"),
        shaped_button("CameraButton", "hud_camera.png", (-132, 16, 96, 96), run_call("switchCameraFunction"), "VIEW"),
        shaped_button("ResetButton", "hud_reset.png", (-244, 16, 96, 96), run_call("ResetCar1"), "RESET"),
        shaped_button("SkipButton", "hud_skip.png", (-20, 150, 150, 82), run_call("skipLevelButtonClick"), "SKIP",
                      also=[show("/HUD/SkipConfirm")]),
    ])
    pause = panel("PauseMenu", (0, 0, 520, 540), modal=True, active=False, children=[
        label("Title", "Paused", 48, WHITE, hud_rect((0, 30, 480, 60), (0.5, 0))),
        hud_button("Resume", "Resume", "resumeFunction", (0, 120, 360, 80), (0.5, 0), target=(RUN, RUN_COMPONENT)),
        hud_button("Restart", "Restart", "restart", (0, 220, 360, 80), (0.5, 0), target=(RUN, RUN_COMPONENT)),
        hud_button("MainMenu", "Main Menu", "Menu", (0, 320, 360, 80), (0.5, 0), target=(RUN, RUN_COMPONENT)),
        hud_button("Settings", "Settings", "Open", (0, 420, 360, 80), (0.5, 0), color=(0.35, 0.42, 0.52, 1),
                   target=("/Settings", "SettingsPanel")),
    ])
    title = panel("Title", (20, 20, 260, 64), anchor=(0, 0), raycast=False, children=[
        label("Text", "FREE ROAM", 34, WHITE, hud_rect((0, 0, 260, 64))),
    ])
    loading = with_components(
        panel("Loading", None, modal=True, style="loading", fill=True, color=(0.05, 0.06, 0.08, 1), active=False,
              children=[label("Text", "Loading...", 48, WHITE, hud_rect((0, 0, 600, 80)))]),
        {"type": "LoadingBar", "seconds": 2})
    return obj("HUD", components=[{"type": "Canvas", "sortOrder": 10}, {"type": "EventSystemChecker"}],
               children=dashboard_overlay() + [title, controls, buttons, pause, skip_confirmation(), loading])


# --- the scene -------------------------------------------------------------

def culling():
    return {"type": "DistanceCameraCulling", "layers": [{"distance": SCENERY_DRAW_DISTANCE,
                                                         "layerIndex": SCENERY_LAYER}]}


def build(report):
    rng = random.Random(2024)
    roads, lines = road_network()
    hill, hill_lines, (summit, summit_size) = hill_road()
    lines += hill_lines
    keep_out = [(RAMP_PARK[0], RAMP_PARK[1], 110.0), (PAVILION[0], PAVILION[1], 20.0), (0.0, 0.0, 45.0),
                (summit[0], summit[1], summit_size), (-540.0, -400.0, 45.0)]
    # The hill's earth spreads either side of its road.
    hx, hz = HILL_FOOT
    for step in range(0, int(HILL_FLAT + 2 * HILL_CLIMB + SUMMIT), 30):
        keep_out.append((hx + step, hz, 32.0))
    cars = [free_vehicle(i + 1, v) for i, v in enumerate(vehicle_roster.ROSTER)]
    car_paths = ["/Cars/Car%d" % (i + 1) for i in range(len(cars))]
    x, z, h = START
    run = obj("Rig", components=[
        {"type": "FreeModeGameManager", "pauseMenu": "/HUD/PauseMenu", "OutSideCamera": "/MainCamera",
         "maincamea": "/MainCamera", "cameradash": "/DashCamera", "greencam": "/HUD/DashGauges",
         "blackcam": "/HUD/DashPanel", "click": "click", "Loading": "/HUD/Loading", "BicycleList": car_paths,
         "vehicles": car_paths, "levelstart": "/World/StartPoint"},
        {"type": "AudioSource"},
    ])
    outside = obj("MainCamera", position=(x, 5, z - 9), rotation=(15, h, 0), components=[
        {"type": "Camera", "fieldOfView": 60, "farClip": 1500, "depth": 1},
        culling(),
        {"type": "SmoothFollowTandem", "vehicles": car_paths, "distance": 8.18, "height": 4.62},
        driving_feel.camera_shake(),
    ])
    dash = obj("DashCamera", active=False, position=(x, 1.5, z), components=[
        {"type": "Camera", "fieldOfView": 68, "nearClip": 0.3, "farClip": 1500, "depth": 2},
        culling(),
        {"type": "DriverEyeCamera"},
    ])
    world = obj("World", [SUNSET_LOOK], [ground(), roads, hill, ramp_park(), pavilion(), start_plaza(),
                                         scenery(lines, keep_out, rng)])
    report.append("roads: loop %d x %d m, cross roads, roundabout r %d m; hill %d m up over %d m; %d vehicles"
                  % (2 * LOOP_X, 2 * LOOP_Z, ROUNDABOUT_RADIUS, HILL_HEIGHT, HILL_CLIMB, len(cars)))
    return {
        "scene": "FreeMode",
        "objects": [
            run,
            world,
            obj("Cars", children=cars),
            free_roam_traffic("/Traffic", LOOP_X, LOOP_Z, ROUNDABOUT_RADIUS, ROAD_TOP,
                              (HILL_FOOT, HILL_TURN_NEAR, HILL_TURN_FAR, hill_joints(), hill_height), report),
            driving_feel.skid_marks(),
            outside,
            dash,
            hud(),
            {"name": "Settings", "prefab": "settings_panel"},
            # Free roam calls no advert nor the games service; the managers are here so a run that starts
            # in this scene has them.
            advert_manager(),
            orvel_manager(),
        ],
    }


def main():
    return generate(__doc__.splitlines()[0], "free_mode.json", build, check=vehicle_roster.check)


if __name__ == "__main__":
    sys.exit(main())
