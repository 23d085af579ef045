#!/usr/bin/env python3
"""Builds the play scene "GamePlay" into content/scenes/gameplay.json.

The scene holds everything a career level, a jump level and the timer-less
drive need: the garage's vehicles under /Cars, the spawn container with one
entry per level number, the ten career routes under /OldLevels, the five jump
courses under /JumpLevels, the level run with its HUD, the end-point pointer
and the chase camera. Roads, ramps and scenery are MeshRenderer primitives.

Layout of the world (metres, y up, a vehicle looks along +z, +x is its left):
- The jump field: five straight courses, one per jump level 6..10, run
  inwards along spokes to a hub whose beacon (tagged "EndPoint") the pointer
  faces; every course has its own finish short of the hub.
- Career level N starts from spawn entry N. Levels 6..10 share their spawn
  entry with the jump course of the same number, so those routes begin at the
  outer end of a spoke and head for the hub before they turn away. In a jump
  level the career routes are switched off, in a career level the jump field.
- Each career route is a polyline: every bend is a checkpoint, the last leg
  ends at the finish. Run-off areas beyond the bends and ponds beside the long
  legs are the crash ("GameOver") and fail ("Fail") volumes.

Routes follow from the level clocks. A run is timed with a simple driving
model of a good, clean run (accelerate, cruise, brake for the bends). Leg by
leg, each is drawn as long as the clock allows a run TIME_MARGIN times slower
than the model (countdown included) to reach the checkpoint at its end, and
the finish with the finish wait still to come, counting the 30 seconds every
checkpoint gives. So a good run keeps time to spare all the way and a careless
one runs out. Career levels 1 to 5 have a chosen clock; levels 6 to 10 take
the clock of the jump course of the same number, whose length follows from
that clock the same way.

The script prints each level's route, checkpoints and clock, checks that no
hazard or scenery lies on a road, and writes the same bytes on every run.

Usage: make_gameplay.py [--out FILE]   (default: content/scenes/gameplay.json)
"""

import argparse
import math
import os
import random
import sys

import driving_feel
import level_themes
import road_lamps
import terrain_land
import terrain_ribbons
import terrain_roads
import vehicle_roster
from scene_kit import (WHITE, advert_manager, binding, button, generate, label, mesh, obj, orvel_manager, part,
                       point_light, r, rect, scene_look, stretch, textured, vec)
from vehicle_body import RIM, TYRE, body_parts, exhaust_outlet, extent, panel_names, shell_inertia

# --- numbers the game relies on --------------------------------------------

LEVEL_COUNT = 10
JUMP_LEVELS = list(range(6, 11))
CHECKPOINT_BONUS = 30.0   # seconds per checkpoint (LookAtCheckPoint)
FINISH_WAIT = 7.0         # seconds from the finish contact to the win (checkp)
COUNTDOWN = 4.0           # seconds before the on-screen controls appear

ROAD_WIDTH = 14.0
# The tag of everything a car drives over or lands on: a crash dent ignores it.
CONCRETE = "Concrete"
GATE_WIDTH = 24.0
ROAD_CLEARANCE = ROAD_WIDTH / 2 + 5.0  # nothing that ends a run comes nearer a road's centre line
GROUND_TILE = 500.0       # metres of ground per collider plane
CAR_REST_HEIGHT = 0.75    # the car's origin above the ground when it stands on its wheels
START_AHEAD = 8.0         # metres down its road a car starts: its rear wheels stand on the road too
START_PAD = 30.0          # metres either side of a career start that lie level, so no car rolls in the countdown
WHEEL_REACH = 0.1         # metres a standing car's ground may lie off its rest height and still meet every wheel

# The driving model behind the level times: a good, clean run on the HUD
# pedals (the test autopilot drives about like this). The clock lets a run
# TIME_MARGIN times slower than that through; a careless one, slower still,
# runs out of time.
CRUISE = 30.0             # m/s on the straights
ACCEL = 3.6               # m/s^2
BRAKE = 4.5               # m/s^2
TIME_MARGIN = 1.38
JUMP_TIME_MARGIN = 1.4     # the straight jump courses: the same share of time to spare takes less
AUTOPILOT_CRUISE = 32.0   # the test autopilot's speed on the straights (app/scenario/autodrive_step.cpp)
JUMP_SLOWDOWN = 1.05      # hits and table-tops cost a little on the jump courses

# Career level N: (clock at the start, or None for the clock of jump level N; legs as (straight
# metres, turn after it in degrees (+ is left), bend radius)). The straights are scaled to fit the
# clock (fitted_route); the last leg ends at the finish.
CAREER_ROUTES = {
    1: (35.0, [(300, -25, 400), (250, 70, 160), (300, 30, 300), (250, -90, 130), (250, -25, 400),
               (200, 70, 200), (300, 0, 0)]),
    2: (45.0, [(300, 60, 180), (200, -120, 70), (250, 60, 200), (250, -35, 300), (150, 50, 110),
               (300, 0, 0)]),
    3: (120.0, [(600, -30, 300), (350, 30, 300), (300, 100, 100), (150, -170, 45), (150, 170, 45),
                (150, -170, 45), (300, 30, 200), (300, -30, 300), (150, 0, 0)]),
    4: (30.0, [(250, 90, 60), (150, -170, 45), (150, 170, 45), (250, -90, 120), (300, -30, 200),
               (300, 0, 0)]),
    5: (55.0, [(300, -45, 300), (250, 90, 150), (300, -40, 250), (250, -40, 250), (250, 80, 100),
               (300, 0, 0)]),
    6: (None, [(100, -175, 45), (250, -40, 250), (300, 30, 200), (250, -90, 120), (250, 40, 300), (250, 0, 0)]),
    7: (None, [(120, 90, 70), (100, 90, 70), (250, -50, 200), (250, 70, 140), (250, -100, 250), (250, 0, 0)]),
    8: (None, [(100, 175, 45), (250, 40, 250), (300, -60, 200), (250, 90, 130), (300, 20, 220), (250, 0, 0)]),
    9: (None, [(120, 90, 70), (100, 90, 70), (350, -60, 200), (400, 90, 120), (350, -50, 250), (350, 0, 0)]),
    10: (None, [(100, -175, 45), (300, 70, 180), (200, 170, 45), (200, -170, 45), (300, -40, 250),
                (250, 0, 0)]),
}
SPOKE_SHARED = 700.0      # metres of a route from a spoke's start that may share the spoke's road
CAREER_STARTS = {  # x, z, heading of spawn entries 1..5; 6..10 sit on the jump spokes
    1: (-3600.0, -4000.0, 0.0),
    2: (-2000.0, -4000.0, 0.0),
    3: (-400.0, -4200.0, 0.0),
    4: (1200.0, -4000.0, 0.0),
    5: (3400.0, -4000.0, 0.0),
}
# Jump level N: its clock, shared with career level N.
JUMP_TIMES = {6: 70.0, 7: 75.0, 8: 80.0, 9: 85.0, 10: 90.0}
HUB = (0.0, 1200.0)
FINISH_RADIUS = 80.0      # jump courses start this far further out from the hub than they are long

FREE_DRIVE_START = (0.0, -1100.0, 0.0)  # x, z, heading: the timer-less drive starts here
FREE_LOOP = [(-300.0, -1300.0), (300.0, -1300.0), (300.0, -500.0), (-300.0, -500.0)]
FREE_LOOP_SEGMENTS = [(FREE_LOOP[i], FREE_LOOP[(i + 1) % len(FREE_LOOP)]) for i in range(len(FREE_LOOP))]


# --- small helpers ---------------------------------------------------------

def forward(heading):
    a = math.radians(heading)
    return (math.sin(a), math.cos(a))


def left_of(heading):
    a = math.radians(heading)
    return (math.cos(a), -math.sin(a))


def heading_of(dx, dz):
    h = math.degrees(math.atan2(dx, dz))
    return h + 360.0 if h < 0 else h


class Frame:
    """A point and heading on the ground; places things ahead of and beside it."""

    def __init__(self, x, z, heading):
        self.x, self.z, self.heading = x, z, heading % 360.0

    def at(self, ahead, left=0.0, y=0.0):
        fx, fz = forward(self.heading)
        lx, lz = left_of(self.heading)
        return (self.x + fx * ahead + lx * left, y, self.z + fz * ahead + lz * left)

    def ground(self, ahead, left=0.0):
        p = self.at(ahead, left)
        return (p[0], p[2])


def box_collider(size=None, center=None, trigger=False):
    c = {"type": "BoxCollider"}
    if trigger:
        c["isTrigger"] = True
    if size is not None:
        c["size"] = vec(*size)
    if center is not None:
        c["center"] = vec(*center)
    return c


def sphere_collider(radius, trigger=False):
    c = {"type": "SphereCollider", "radius": r(radius)}
    if trigger:
        c["isTrigger"] = True
    return c


def capsule_collider(radius, height):
    return {"type": "CapsuleCollider", "radius": r(radius), "height": r(height)}


def surface(kind):
    """What the wheels feel on this ground: "asphalt", "dirt", "grass", "sand" or "snow"."""
    return {"type": "GroundSurface", "surface": kind}


def solid(o, collider):
    """A scenery part made solid: it stops the car's body, and its layer keeps the wheels off it."""
    o["components"] = o["components"] + [collider]
    return o


def rigidbody(mass, kinematic=False):
    c = {"type": "Rigidbody", "mass": r(mass)}
    if kinematic:
        c["isKinematic"] = True
    return c


GRASS = (0.36, 0.55, 0.28, 1)
ASPHALT = (0.22, 0.22, 0.24, 1)
LINE = (0.95, 0.95, 0.9, 1)
WATER = (0.15, 0.4, 0.8, 1)
SPIKES = (0.85, 0.35, 0.1, 1)
GATE = (0.2, 0.85, 1.0, 1)
FINISH = (1.0, 0.85, 0.1, 1)
POINTER = (1, 0.8, 0.1, 1)
POINTER_RIM = (0.35, 0.2, 0.02, 1)


# --- the driving model -----------------------------------------------------

def corner_speed(turn_degrees):
    """Speed a careful driver takes through a bend of this many degrees."""
    t = min(abs(turn_degrees), 120.0)
    if t <= 0:
        return CRUISE
    return max(9.0, CRUISE - (CRUISE - 12.0) * t / 90.0)


def leg_time(length, v_in, v_out):
    """Seconds to drive a leg from v_in to v_out, cruising in between when there is room."""
    d_acc = (CRUISE ** 2 - v_in ** 2) / (2 * ACCEL)
    d_brk = (CRUISE ** 2 - v_out ** 2) / (2 * BRAKE)
    if d_acc + d_brk <= length:
        return (CRUISE - v_in) / ACCEL + (CRUISE - v_out) / BRAKE + (length - d_acc - d_brk) / CRUISE
    # No room to reach cruising speed: the peak where the two ramps meet.
    peak2 = (2 * ACCEL * BRAKE * length + BRAKE * v_in ** 2 + ACCEL * v_out ** 2) / (ACCEL + BRAKE)
    peak = math.sqrt(max(peak2, max(v_in, v_out) ** 2))
    return (peak - v_in) / ACCEL + (peak - v_out) / BRAKE


def arrival_times(legs, finish=True):
    """Seconds from the start to each bend and, with `finish`, last to the finish (driven through
    flat out); without it every leg ends at a bend."""
    times = []
    t = 0.0
    v = 0.0
    for i, (length, turn) in enumerate(legs):
        last = finish and i == len(legs) - 1
        v_out = CRUISE if last else corner_speed(turn)
        t += leg_time(length, v, v_out)
        times.append(t)
        v = v_out
    return times


def clock_holds(legs, clock, slowdown=1.0, finish=True, margin=TIME_MARGIN):
    """Whether a run `margin` times slower than the model (after the countdown) still reaches
    every checkpoint before the clock runs out and, with `finish`, the finish with the finish wait
    to spare; `legs` may be the first few legs of a route."""
    times = arrival_times(legs, finish)
    for i, t in enumerate(times):
        at_finish = finish and i == len(times) - 1
        need = margin * (t * slowdown + COUNTDOWN) + (FINISH_WAIT if at_finish else 0.0)
        if clock + CHECKPOINT_BONUS * i < need:
            return False
    return True


LEG_STRETCH = 2.0  # a leg grows to at most this many times its drawn length


def stretch_legs(legs, clock, slowdown=1.0, margin=TIME_MARGIN):
    """Each leg in turn made as long as the clock allows (up to LEG_STRETCH times its drawn length), so a
    run `margin` times slower than the model just makes every checkpoint and the finish."""
    done = []
    for i, (length, turn) in enumerate(legs):
        last = i == len(legs) - 1
        lo, hi = 1.0, length * LEG_STRETCH
        if clock_holds(done + [(hi, turn)], clock, slowdown, finish=last, margin=margin):
            lo = hi
        for _ in range(60):
            if hi - lo < 0.05:
                break
            mid = (lo + hi) / 2
            if clock_holds(done + [(mid, turn)], clock, slowdown, finish=last, margin=margin):
                lo = mid
            else:
                hi = mid
        done.append((math.floor(lo * 10) / 10, turn))  # rounded down, so the leg still fits
    return done


def spare_seconds(legs, clock):
    """Seconds left at the win for a run that drives exactly like the model."""
    return clock + CHECKPOINT_BONUS * (len(legs) - 1) - arrival_times(legs)[-1] - COUNTDOWN - FINISH_WAIT


# --- geometry checks -------------------------------------------------------

def rect_segment_clearance(center, heading, length, width, a, b):
    """Smallest distance between the segment a-b and an oriented rectangle on the ground (0 when they meet)."""
    fx, fz = forward(heading)
    lx, lz = left_of(heading)

    def local(p):
        dx, dz = p[0] - center[0], p[1] - center[1]
        return (dx * fx + dz * fz, dx * lx + dz * lz)

    la, lb = local(a), local(b)
    hl, hw = length / 2, width / 2
    seg = math.hypot(lb[0] - la[0], lb[1] - la[1])
    steps = max(2, int(seg / 2))
    best = float("inf")
    for i in range(steps + 1):
        t = i / steps
        u = la[0] + (lb[0] - la[0]) * t
        v = la[1] + (lb[1] - la[1]) * t
        best = min(best, math.hypot(max(abs(u) - hl, 0.0), max(abs(v) - hw, 0.0)))
    return best


def point_segment_distance(p, a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    l2 = dx * dx + dz * dz
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / l2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dz)


# --- the vehicles ----------------------------------------------------------
#
# The garage's vehicles (vehicle_roster.py), each drawn with its garage body
# on physics wheels of its own wheels' size, with the car's origin (its
# centre of mass) CAR_REST_HEIGHT over the ground when it stands at rest.

VEHICLES = vehicle_roster.ROSTER
SUSPENSION_REST = 0.35    # metres of spring under each wheel's mount


def wheel_mount_height(v):
    """Mount height over the origin that lets the car settle with its origin CAR_REST_HEIGHT up."""
    radius = v.body.wheels[2]
    sag = 9.81 / (4 * v.tuning.stiffness)  # each spring carries a quarter of the car
    return radius + SUSPENSION_REST - sag - CAR_REST_HEIGHT


def vehicle_controller(path, v):
    t = v.tuning
    track, base, radius, _ = v.body.wheels
    mount = wheel_mount_height(v)
    return {"type": "VehicleController", "isPlayer": True, "maxEngineForce": t.engine, "maxBrakeForce": t.brake,
            "maxSteerDegrees": t.steer, "frontWheel": vec(track, mount, base), "rearWheel": vec(track, mount, -base),
            "wheelRadius": r(radius), "suspensionRestLength": SUSPENSION_REST, "suspensionTravel": t.travel,
            "suspensionStiffness": t.stiffness, "suspensionDamping": t.damping,
            "suspensionCompression": r(t.damping * 0.7), "frictionSlip": t.grip, "rearGrip": t.rear_grip,
            "rollInfluence": t.roll,
            "drive": t.drive, "dragCoefficient": t.drag, "steeringSpeedDegrees": t.steer_rate,
            "maxCorneringG": t.cornering, "antiRoll": t.anti_roll, "airDamping": t.air, "propLayer": SCENERY_LAYER,
            "wheels": [path + "/WheelFL", path + "/WheelFR", path + "/WheelRL", path + "/WheelRR"]}


PANEL_CELL = 0.1           # metres between the vertices of a dentable panel
# How far a dent turns from straight away from the contact towards the car's middle: straight away
# only spreads a flat panel's face sideways, turned in it pushes the panel in.
DENT_TOWARDS_MIDDLE = 1.0
DENT_RADIUS = 0.8          # metres round the contact that give: a wall takes in most of a car's nose


def flame(name, x, y, z):
    """An exhaust flame: a hot yellow core inside an orange plume that thins out behind the pipe."""
    return obj(name, position=(x, y, z), children=[
        part("Plume", "capsule", (0, 0, -0.45), (0.4, 0.9, 0.4), (1, 0.45, 0.08, 1), rotation=(90, 0, 0),
               emissive=1.0),
        part("Core", "capsule", (0, 0, -0.3), (0.22, 0.55, 0.22), (1, 0.92, 0.45, 1), rotation=(90, 0, 0),
               emissive=1.0),
        part("Tip", "capsule", (0, 0, -1.05), (0.2, 0.6, 0.2), (1, 0.3, 0.05, 1), rotation=(90, 0, 0),
               emissive=1.0),
    ])


def vehicle(n, v):
    path = "/Cars/Car%d" % n
    body = v.body
    track, base, radius, tyre_width = body.wheels
    # The tyres hang from the physics wheels, which turn and spin them.
    wheels = [obj(name, position=(x, radius - CAR_REST_HEIGHT, z), children=[
        part("Tyre", "cylinder", (0, 0, 0), (2 * radius, tyre_width, 2 * radius), TYRE, rotation=(0, 0, 90), children=[
            part("Rim", "cylinder", (0, 0, 0), (0.62, 1.04, 0.62), RIM)]),
    ]) for name, x, z in (("WheelFL", track, base), ("WheelFR", -track, base),
                          ("WheelRL", track, -base), ("WheelRR", -track, -base))]
    burst_colors = [(1, 0.3, 0.2, 1), (0.3, 0.8, 1, 1), (1, 0.9, 0.2, 1)]
    bursts = [obj("Burst%d" % (b + 1), position=(0, 0.8, 2.6), active=False,
                  components=[{"type": "ParticleBurst", "count": 30, "color": vec(*c), "speed": 7, "lifetime": 0.8,
                               "size": 0.3}])
              for b, c in enumerate(burst_colors)]
    # Child 0 shows when the car stops at the finish: a camera that looks back at it, and confetti.
    finish_view = obj("FinishView", active=False, children=[
        obj("FinishCamera", position=(5.0, 2.8, 7.5), rotation=(12, 213, 0),
            components=[{"type": "Camera", "fieldOfView": 55, "depth": 2}]),
        obj("Confetti", position=(0, 2.5, 0), components=[
            {"type": "ParticleBurst", "count": 80, "color": vec(1, 0.85, 0.2, 1), "speed": 9, "lifetime": 2.5,
             "size": 0.25}]),
    ])
    # Child 1 marks high speed: flames out of the exhausts.
    ey, rear = exhaust_outlet(body, ground=-CAR_REST_HEIGHT)
    speed_trail = obj("SpeedTrail", position=(0, ey, rear), active=False, children=[
        flame("FlameL", 0.55, 0, 0), flame("FlameR", -0.55, 0, 0),
    ])
    children = [
        finish_view,
        speed_trail,
    ] + body_parts(body, v.colour, ground=-CAR_REST_HEIGHT, own_wheels=False,
                   panel_cell=PANEL_CELL) + wheels + bursts + [
        obj("BallHitSound", components=[{"type": "AudioSource", "clip": "ball_hit"}]),
        obj("CheckpointSound", components=[{"type": "AudioSource", "clip": "checkpoint"}]),
        headlights(),
    ] + driving_feel.children()
    x, z, h = FREE_DRIVE_START
    lx, lz = left_of(h)
    offset = 5.0 * (n - 1)  # side by side, so each stands clear in the timer-less drive
    return obj("Car%d" % n, position=(x + lx * offset, CAR_REST_HEIGHT, z + lz * offset),
               rotation=(0, h, 0), tag="Player", active=False, components=[
                   dict(rigidbody(v.tuning.mass), inertiaTensor=vec(*shell_inertia(body, v.tuning.mass))),
                   # The hull of the body's shell: each dent puts a new hull of the dented shell in its place.
                   {"type": "MeshCollider"},
                   vehicle_controller(path, v),
                   {"type": "UprightRecovery"},
                   {"type": "LookAtCheckPoint"},
                   {"type": "checkp", "particls": [path + "/Burst%d" % (b + 1) for b in range(len(bursts))],
                    "ballhit": path + "/BallHitSound", "checkpoint": path + "/CheckpointSound",
                    "mainCamera": "/MainCamera"},
                   {"type": "GetPoints", "foot": "/HUD/Hits/FootHit", "tri": "/HUD/Hits/TriHit",
                    "vlc": "/HUD/Hits/VlcHit", "hitTemplate": "/JumpLevels/HitTemplate"},
                   {"type": "AudioSource", "clip": "engine_loop", "loop": True, "volume": 0.4, "playOnAwake": True},
                   {"type": "MeshDamage", "impactDirManipulator": DENT_TOWARDS_MIDDLE, "demolutionRange": DENT_RADIUS,
                    "optionalMeshList": [path + "/" + name for name in panel_names(body)]},
               ] + driving_feel.components(path, v), children=children)


# --- pieces of the courses -------------------------------------------------

def road(name, a, b, extra=0.0, width=ROAD_WIDTH, height=0.02):
    """A road surface from a to b (ground points), `extra` metres longer at each end to fill the bends.
    `height` is its middle's: a side road lies a little lower, so a road it crosses shows over it."""
    length = math.hypot(b[0] - a[0], b[1] - a[1]) + 2 * extra
    h = heading_of(b[0] - a[0], b[1] - a[1])
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    return obj(name, position=(mid[0], height, mid[1]), rotation=(0, h, 0), tag=CONCRETE,
               components=[box_collider((width, 2 * height, length)), surface("asphalt")], children=[
        road_surface(part("Surface", "box", (0, 0, 0), (width, 2 * height, length), ASPHALT), width),
        part("EdgeL", "box", (width / 2 - 0.5, height + 0.005, 0), (0.3, 0.01, length), LINE),
        part("EdgeR", "box", (-width / 2 + 0.5, height + 0.005, 0), (0.3, 0.01, length), LINE),
    ])


def gate(name, at, tag, color, active=True, width=GATE_WIDTH, depth=4.0):
    """A trigger gate across the road and its shoulders at road point `at` (None: at its parent's
    origin), with two posts and a banner."""
    pose = {} if at is None else {"position": (at.x, at.h + 4.0, at.z), "rotation": (0, at.heading(), 0)}
    if at is None:
        pose["position"] = (0, 4.0, 0)
    return obj(name, tag=tag, active=active, components=[box_collider((width, 8, depth), trigger=True)],
               children=[part("PostL", "cylinder", (width / 2, 0, 0), (0.8, 8, 0.8), color, emissive=0.3),
                         part("PostR", "cylinder", (-width / 2, 0, 0), (0.8, 8, 0.8), color, emissive=0.3),
                         part("Banner", "box", (0, 3.4, 0), (width + 1, 1.2, 0.4), color, emissive=0.5),
                         part("Line", "box", (0, -3.96, 0), (ROAD_WIDTH, 0.02, 1.5), LINE)], **pose)


def hazard(name, tag, centre, heading, length, width, color, land=None):
    """A volume that ends the run, drawn as a pond or a bed of spikes on the ground: a slab whose top
    stands just over the highest ground under it."""
    x, z = centre
    top = 0.0
    if land is not None:
        f = Frame(x, z, heading)
        top = max(land.ground_height(*f.ground(a * length / 2, b * width / 2)) for a in (-1, 0, 1) for b in (-1, 0, 1))
    return obj(name, position=(x, top + 1.5, z), rotation=(0, heading, 0), tag=tag,
               components=[box_collider((width, 3, length), trigger=True)],
               children=[part("Surface", "box", (0, -2.5, 0), (width, 2.06, length), color)])


def beacon(name, point, tag="EndPoint"):
    """The tall light the end-point pointer faces."""
    return obj(name, position=point, tag=tag, children=[
        part("Pole", "cylinder", (0, 15, 0), (1.2, 30, 1.2), FINISH, emissive=0.6),
        part("Lamp", "sphere", (0, 31, 0), 4.0, (1, 0.95, 0.5, 1), emissive=1.0),
    ])


def arrow_marker(name, at):
    """A pass-through marker on the road: chevrons that go when driven over."""
    return obj(name, position=(at.x, at.h + 1.5, at.z), rotation=(0, at.heading(), 0),
               components=[box_collider((ROAD_WIDTH, 3, 2), trigger=True), {"type": "NextPosition"}],
               children=[part("ChevronL", "box", (1.6, -1.46, 0), (3.6, 0.02, 0.8), LINE, rotation=(0, -35, 0)),
                         part("ChevronR", "box", (-1.6, -1.46, 0), (3.6, 0.02, 0.8), LINE, rotation=(0, 35, 0))])


def prop(name, tag, pos, heading, kind, scale, color, mass, collider, kinematic=False, reach=None, rotation=None):
    """A loose object on a jump course: a body, its shape and, for the ones held until hit, a reach trigger."""
    children = [obj("Reach", components=[reach])] if reach is not None else None
    rot = rotation if rotation is not None else (0, heading, 0)
    return obj(name, position=pos, rotation=rot, scale=scale, tag=tag,
               components=[mesh(kind, color, shadow=True), rigidbody(mass, kinematic), collider], children=children)


# --- career routes ---------------------------------------------------------
#
# A route is laid as legs of (straight metres, turn degrees after it (+ is left), bend radius):
# terrain_roads turns them into a sampled centre line, which the land is then shaped around.
# Every bend of BEND_GATE degrees or more has its checkpoint gate at its apex; a gate the one
# before could not see has the land (or the road's crest) cut down in between. The straights are stretched or shrunk by one
# factor, and the last one again, until the clock just holds for a run TIME_MARGIN times slower
# than the driving model (countdown included), with the finish wait still to come at the finish.

BEND_GATE = 35.0          # degrees: a bend this sharp or sharper has a gate at its apex
TURN_GRIP = 6.0           # m/s^2 of sideways grip the driving model keeps in the bends
HAZARD_GAP = 32.0         # metres from a road's centre line to the near side of a pond or a bed of spikes
LINE_SPACING = 24.0       # metres between the points of a route's driving line on the straights


def route_timing(road, gate_s, slowdown=1.0):
    """Model seconds from the start to each gate and to the finish."""
    speeds = terrain_roads.speed_profile(road.points, CRUISE, ACCEL, BRAKE, TURN_GRIP)
    times = terrain_roads.times_along(road.points, speeds)
    at = [times[min(len(times) - 1, int(round(s / terrain_roads.STEP)))] * slowdown for s in gate_s]
    return at, times[-1] * slowdown


def timing_holds(road, gate_s, clock, slowdown=1.0, margin=TIME_MARGIN):
    at, finish = route_timing(road, gate_s, slowdown)
    for i, t in enumerate(at):
        if clock + CHECKPOINT_BONUS * i < margin * (t + COUNTDOWN):
            return False
    return clock + CHECKPOINT_BONUS * len(at) >= margin * (finish + COUNTDOWN) + FINISH_WAIT


def scaled_legs(legs, factor, last=1.0):
    out = [(max(20.0, length * factor), turn, radius) for length, turn, radius in legs]
    length, turn, radius = out[-1]
    out[-1] = (max(20.0, length * last), turn, radius)
    return out


def gate_spots(road):
    """Arc lengths of the gates: the apex of every bend of BEND_GATE degrees or more."""
    return [(s0 + s1) / 2 for s0, s1, turn, _ in road.bends if abs(turn) >= BEND_GATE]


def fitted_route(level, start, legs, clock):
    """The route's road and gate spots, its straights scaled so the clock just holds."""
    def make(factor, last=1.0):
        points, bends = terrain_roads.lay_out(start, scaled_legs(legs, factor, last))
        road = terrain_roads.Road("Route%d" % level, points, bends, "career")
        return road, gate_spots(road)

    def holds(factor, last=1.0):
        road, spots = make(factor, last)
        return timing_holds(road, spots, clock)

    lo, hi = 0.2, 1.6
    if not holds(lo):
        raise SystemExit("make_gameplay.py: career level %d: the clock of %.0f s is too short for its route"
                         % (level, clock))
    if holds(hi):
        lo = hi
    while hi - lo > 0.005:
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if holds(mid) else (lo, mid)
    # Then the last straight alone, so a careless run still runs out of time at the finish.
    a, b = 1.0, 4.0
    if holds(lo, b):
        a = b
    while b - a > 0.01:
        mid = (a + b) / 2
        a, b = (mid, b) if holds(lo, mid) else (a, mid)
    return make(lo, a)


def career_plan(level, start):
    """The 2D layout of career route `level`: its road, gates and hazards."""
    clock, legs = CAREER_ROUTES[level]
    if clock is None:
        clock = JUMP_TIMES[level]
    road, spots = fitted_route(level, start, legs, clock)
    return {"level": level, "clock": clock, "road": road, "gates": spots, "hazards": [], "traffic": None}


def place_hazards(plan, all_roads):
    """Ponds (a crash) and spikes (a fail) beside the road: on the outside of the sharper bends,
    where a driver who comes in too fast runs wide, and beside the long straights. Kinds alternate."""
    road = plan["road"]
    spots = []
    for s0, s1, turn, radius in road.bends:
        if abs(turn) >= 60:
            spots.append(((s0 + s1) / 2, -1.0 if turn > 0 else 1.0, 34.0, 22.0))
    straight_from = 0.0
    for s0, s1, turn, radius in road.bends + [(road.length, road.length, 0, 0)]:
        if s0 - straight_from > 420:
            mid = (straight_from + s0) / 2
            spots.append((mid, 1.0 if len(spots) % 2 else -1.0, 70.0, 20.0))
        straight_from = s1
    spots.sort()
    for s, side, length, width in spots:
        p = road.point_at(s)
        lx, lz = p.left()
        off = side * (HAZARD_GAP + width / 2)
        c = (p.x + lx * off, p.z + lz * off)
        heading = p.heading()
        clear = True
        for other in all_roads:
            for q in other.points[::3]:
                if other is road and abs(q.s - s) < 1.0:
                    continue
                d = rect_segment_clearance(c, heading, length, width, (q.x, q.z), (q.x, q.z))
                if d < HAZARD_GAP - 6.0:
                    clear = False
                    break
            if not clear:
                break
        if clear:
            plan["hazards"].append((c, heading, length, width))


def driving_line(name, road, tag="DrivingLine"):
    """The road's centre line as points a driver can follow: one every LINE_SPACING metres on the
    straights, closer in the bends."""
    keep = []
    last = None
    for p in road.points:
        if last is None or p.s - last.s >= LINE_SPACING or \
                (p.kappa and p.s - last.s >= max(terrain_roads.STEP, 0.12 / abs(p.kappa))):
            keep.append(p)
            last = p
    if keep[-1] is not road.points[-1]:
        keep.append(road.points[-1])
    return obj(name, tag=tag, children=[obj("P%d" % (i + 1), position=(p.x, p.h, p.z)) for i, p in enumerate(keep)])


def career_route(plan, land, world, report):
    level, clock, road = plan["level"], plan["clock"], plan["road"]
    path = "/OldLevels/Level%d" % level
    spots = plan["gates"]
    checkpoints = len(spots)
    start = road.point_at(START_AHEAD)
    children = [gate("Start", start, None, WHITE, depth=2.0), driving_line("DrivingLine", road)]
    # Arrows a third of the way down every straight of 150 m or more.
    arrows = 0
    straight_from = 0.0
    for s0, s1, _, _ in road.bends + [(road.length, road.length, 0, 0)]:
        if s0 - straight_from >= 100:
            arrows += 1
            p = road.point_at(straight_from + (s0 - straight_from) / 3)
            children.append(arrow_marker("Arrow%d" % arrows, p))
        straight_from = s1
    # Checkpoints at the bends' apexes; only the first is shown when the level starts.
    for i, s in enumerate(spots):
        children.append(gate("CP%d" % (i + 1), road.point_at(s), "CheckPoint", GATE, active=(i == 0)))
    end = road.points[-1]
    children.append(obj("EndPoint", position=(end.x, end.h, end.z), rotation=(0, end.heading(), 0), active=False,
                        children=[gate("Finish", None, "Finish", FINISH)]))
    lx, lz = end.left()
    bx, bz = end.x + lx * 20, end.z + lz * 20
    children.append(beacon("EndBeacon", (bx, land.ground_height(bx, bz), bz)))
    hazards = []
    for n, (c, heading, length, width) in enumerate(plan["hazards"]):
        tag, color, kind = ("GameOver", WATER, "Pond") if n % 2 == 0 else ("Fail", SPIKES, "Spikes")
        hazards.append(hazard("%s%d" % (kind, n + 1), tag, c, heading, length, width, color, land))
    children.extend(hazards)
    keep_out = [(c[0], c[1], max(length, width) / 2 + 8.0) for c, _, length, width in plan["hazards"]]
    keep_out += [(road.point_at(s).x, road.point_at(s).z, 16.0) for s in spots]
    keep_out += [(start.x, start.z, 16.0), (end.x, end.z, 24.0), (bx, bz, 6.0)]
    if plan["traffic"] is not None:
        groups, side_roads, crossings, pad = plan["traffic"]
        height = pad.height - 0.02  # the side roads lie just under the route where they cross it
        children.extend(obj(g["name"], children=g["children"], position=(0, height, 0)) for g in groups)
        keep_out += [(c[0], c[1], TRAFFIC_ROAD_WIDTH + 6) for c in crossings]
        keep_out += [((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, math.hypot(q[0] - p[0], q[1] - p[1]) / 2 + 8)
                     for p, q in side_roads]
    theme = level_themes.CAREER_THEMES[level]
    if theme["night"]:
        junctions = plan["traffic"][2] if plan["traffic"] is not None else ()
        children.append(road_lamps.lamp_posts(road, land, keep_out, SCENERY_LAYER, spots, junctions))
    children.append(roadside(road, world, keep_out, random.Random(500 + level), theme, land,
                             scatter_lamps=not theme["night"]))
    record = {
        "levelno": "Level %d" % level,
        "startPoint": path + "/Start",
        "checkPoints": [path + "/CP%d" % (i + 1) for i in range(checkpoints)],
        "EndPoint": path + "/EndPoint",
        "levelTime": r(clock),
    }
    at, finish = route_timing(road, spots)
    climb = max(p.h for p in road.points) - min(p.h for p in road.points)
    sharpest = min([radius for _, _, _, radius in road.bends] or [0])
    report.append("career %2d: %-17s %2d gates, %5.0f m, climbs %3.0f m, tightest bend %3.0f m, clock %3.0f s "
                  "(+%3.0f), model run %5.1f s leaves %5.1f s, %2d hazards"
                  % (level, theme["name"], checkpoints, road.length, climb, sharpest, clock,
                     CHECKPOINT_BONUS * checkpoints, finish + COUNTDOWN,
                     clock + CHECKPOINT_BONUS * checkpoints - finish - COUNTDOWN - FINISH_WAIT, len(hazards)))
    children.append(level_look(theme, ground=False))
    group = dress(obj("Level%d" % level, active=False, children=children), theme)
    return group, record


# --- traffic ----------------------------------------------------------------
#
# Side-road loops across a long leg of some career routes: cars and trucks
# (bodies from the vehicle roster, on their own wheels) drive round them with
# WayPointsTandem, turning at "signal" volumes at the corners, and cross the
# route at two junctions. Traffic never yields, so a junction lies where a
# car it shoves has nothing to be shoved into: far from every crash and fail
# volume and from the bends. Level 3 also has a convoy of trucks held at a
# "Hardle" barrier on a loop of its own beside the route; they queue behind
# each other because trucks brake for "Truck"s.

TRAFFIC_LEVELS = (2, 3, 4, 5, 7, 9)
# Level 2 has a pond beside every long leg and run-offs near its bends: its junction fits only a quarter of the
# way down the first leg, short of the usual spots. Should a new layout leave no room, it drives without.
LEVEL_JUNCTION_FRACTIONS = {2: (0.24, 0.22)}
TRAFFIC_IF_ROOM = (2,)
CONVOY_LEVEL = 3
TRAFFIC_ROAD_WIDTH = 9.0
TRAFFIC_HALF_ALONG = 30.0     # the loop's crossing sides this far either way of the junction
TRAFFIC_HALF_ACROSS = 110.0   # its other sides this far out on either side of the route
JUNCTION_HAZARD_CLEARANCE = 80.0  # metres from a junction to any crash or fail volume
JUNCTION_BEND_CLEARANCE = 120.0   # and to either end of its leg
SIDE_ROAD_HAZARD_CLEARANCE = 40.0  # from a side road to any crash or fail volume: a shoved car stays clear
# Where down a leg a junction may go, in the order they are tried.
JUNCTION_FRACTIONS = (0.45, 0.5, 0.55, 0.6, 0.2, 0.65, 0.7, 0.15, 0.75, 0.8, 0.85)
SIGNAL_SIZE = (8.0, 3.0, 8.0)
# Roster numbers (from 0) of the bodies traffic borrows, and their paint.
TRAFFIC_CARS = ((0, (0.92, 0.92, 0.9, 1)), (2, (0.2, 0.24, 0.5, 1)), (4, (0.55, 0.12, 0.14, 1)))
TRAFFIC_TRUCKS = ((1, (0.9, 0.75, 0.15, 1)), (3, (0.35, 0.38, 0.4, 1)))
TRUCK = "Truck"
HARDLE = "Hardle"
BARRIER_RED = (0.85, 0.12, 0.1, 1)
DARK_POST = (0.2, 0.2, 0.22, 1)


def traffic_vehicle(name, kind, paint, truck, position, heading, route):
    """A traffic vehicle on its own wheels: a kinematic body the size of its model (it pushes, it is never
    pushed) and WayPointsTandem with `route`, the waypoint paths starting with the one it heads for."""
    body = VEHICLES[kind].body
    width, top, front, rear = extent(body)
    floor = 0.15  # clear of the ground, which a kinematic body never touches anyway
    return obj(name, tag=TRUCK if truck else None, position=(position[0], 0, position[1]), rotation=(0, heading, 0),
               components=[rigidbody(1500, kinematic=True),
                           box_collider((width, top - floor, front - rear), (0, floor + (top - floor) / 2,
                                                                             (front + rear) / 2)),
                           {"type": "WayPointsTandem", "waypoints": route}],
               children=body_parts(body, paint))


def signal(name, point):
    """A "signal" volume at a loop's corner, with a lamp post beside it."""
    return obj(name, tag="signal", position=(point[0], SIGNAL_SIZE[1] / 2, point[1]),
               components=[box_collider(SIGNAL_SIZE, trigger=True)],
               children=[part("Post", "cylinder", (5.5, 0.5, 5.5), (0.25, 4.0, 0.25), DARK_POST),
                         part("Lamp", "sphere", (5.5, 2.6, 5.5), 0.5, (0.3, 0.95, 0.4, 1), emissive=1.0)])


def barrier(name, point, heading):
    """A "Hardle" boom across a side road: it stops the traffic that comes to it."""
    return obj(name, tag=HARDLE, position=(point[0], 0.6, point[1]), rotation=(0, heading, 0),
               components=[box_collider((TRAFFIC_ROAD_WIDTH + 1.0, 1.2, 0.4))],
               children=[part("Boom", "box", (0, 0.35, 0), (TRAFFIC_ROAD_WIDTH + 1.0, 0.25, 0.2), BARRIER_RED,
                              emissive=0.2),
                         part("Stripe", "box", (0, 0.35, 0), (1.2, 0.27, 0.22), WHITE),
                         part("PostL", "box", (TRAFFIC_ROAD_WIDTH / 2 + 0.5, -0.1, 0), (0.3, 1.0, 0.3), WHITE),
                         part("PostR", "box", (-TRAFFIC_ROAD_WIDTH / 2 - 0.5, -0.1, 0), (0.3, 1.0, 0.3), WHITE)])


def traffic_loop(name, group_path, corners, vehicles, start_at, extra=()):
    """A loop of side roads through `corners` (ground points, in driving order) with a waypoint and a signal
    at each corner, and `vehicles` ((kind, paint, truck)) spread evenly round it from `start_at` metres
    past the first corner. Returns the group and its road segments."""
    sides = list(zip(corners, corners[1:] + corners[:1]))
    lengths = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in sides]
    perimeter = sum(lengths)
    children = [road("Side%d" % (i + 1), a, b, extra=TRAFFIC_ROAD_WIDTH / 2, width=TRAFFIC_ROAD_WIDTH, height=0.01)
                for i, (a, b) in enumerate(sides)]
    points = obj("Waypoints", children=[obj("WP%d" % (i + 1), position=(c[0], 0, c[1])) for i, c in enumerate(corners)])
    children.append(points)
    children += [signal("Signal%d" % (i + 1), c) for i, c in enumerate(corners)]
    waypoint_paths = ["%s/%s/Waypoints/WP%d" % (group_path, name, i + 1) for i in range(len(corners))]
    for n, (kind, paint, truck) in enumerate(vehicles):
        s = (start_at + perimeter * n / len(vehicles)) % perimeter
        side = 0
        while s > lengths[side]:
            s -= lengths[side]
            side += 1
        a, b = sides[side]
        t = s / lengths[side]
        position = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        ahead = (side + 1) % len(corners)
        route = waypoint_paths[ahead:] + waypoint_paths[:ahead]
        children.append(traffic_vehicle(("Truck%d" if truck else "Car%d") % (n + 1), kind, paint, truck, position,
                                        heading_of(b[0] - a[0], b[1] - a[1]), route))
    children += list(extra)
    return obj(name, children=children), sides


def junction_safe(centre, heading, a, b, chords, hazard_rects, loop_sides):
    """Whether a loop across the straight a-b at `centre` keeps its junctions clear of crash and fail volumes
    and bends, and its roads clear of every hazard and of every other stretch of road (`chords`)."""
    f = Frame(centre[0], centre[1], heading)
    crossings = [f.ground(-TRAFFIC_HALF_ALONG), f.ground(TRAFFIC_HALF_ALONG)]
    # The leg's road arrows go once anything drives over them: traffic keeps off.
    arrow = (a[0] + (b[0] - a[0]) / 3, a[1] + (b[1] - a[1]) / 3)
    for c in crossings:
        if min(math.hypot(c[0] - a[0], c[1] - a[1]), math.hypot(c[0] - b[0], c[1] - b[1])) < JUNCTION_BEND_CLEARANCE:
            return False
        if math.hypot(c[0] - arrow[0], c[1] - arrow[1]) < ROAD_WIDTH + TRAFFIC_ROAD_WIDTH:
            return False
        if any(rect_segment_clearance(hc, hh, hl, hw, c, c) < JUNCTION_HAZARD_CLEARANCE
               for hc, hh, hl, hw in hazard_rects):
            return False
    for p, q in loop_sides:
        if any(rect_segment_clearance(hc, hh, hl, hw, p, q) < SIDE_ROAD_HAZARD_CLEARANCE
               for hc, hh, hl, hw in hazard_rects):
            return False
        for u, v in chords:
            if point_segment_distance(u, a, b) < 0.5 and point_segment_distance(v, a, b) < 0.5:
                continue
            if min(point_segment_distance(x, u, v) for x in (p, q)) < ROAD_WIDTH + TRAFFIC_ROAD_WIDTH or \
                    segments_cross(p, q, u, v):
                return False
    return True


def segments_cross(p, q, u, v):
    def side(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    return side(p, q, u) * side(p, q, v) < 0 and side(u, v, p) * side(u, v, q) < 0


def level_traffic(level, path, straights, chords, hazard_rects, report):
    """The traffic of career level `level`: a loop across one of its straights ((a, b, heading)) and, on
    CONVOY_LEVEL, the convoy. Returns the groups, their road segments (for the scenery to keep off), the
    junctions and the loop's plaza."""
    order = sorted(range(len(straights)), key=lambda i: -math.hypot(straights[i][1][0] - straights[i][0][0],
                                                                    straights[i][1][1] - straights[i][0][1]))
    headings = [h for _, _, h in straights]
    for i in order:
        a, b, _ = straights[i]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        for fraction in JUNCTION_FRACTIONS + LEVEL_JUNCTION_FRACTIONS.get(level, ()):
            f = Frame(a[0], a[1], headings[i])
            centre = f.ground(length * fraction)
            g = Frame(centre[0], centre[1], headings[i])
            corners = [g.ground(-TRAFFIC_HALF_ALONG, -TRAFFIC_HALF_ACROSS), g.ground(-TRAFFIC_HALF_ALONG, TRAFFIC_HALF_ACROSS),
                       g.ground(TRAFFIC_HALF_ALONG, TRAFFIC_HALF_ACROSS), g.ground(TRAFFIC_HALF_ALONG, -TRAFFIC_HALF_ACROSS)]
            sides = list(zip(corners, corners[1:] + corners[:1]))
            if not junction_safe(centre, headings[i], a, b, chords, hazard_rects, sides):
                continue
            vehicles = [(TRAFFIC_CARS[level % 3][0], TRAFFIC_CARS[level % 3][1], False),
                        (TRAFFIC_TRUCKS[level % 2][0], TRAFFIC_TRUCKS[level % 2][1], True),
                        (TRAFFIC_CARS[(level + 1) % 3][0], TRAFFIC_CARS[(level + 1) % 3][1], False),
                        (TRAFFIC_TRUCKS[(level + 1) % 2][0], TRAFFIC_TRUCKS[(level + 1) % 2][1], True)]
            # Spread so that none starts within 50 m of a junction.
            loop, loop_sides = traffic_loop("Traffic", path, corners, vehicles, start_at=20.0)
            groups = [loop]
            side_roads = list(loop_sides)
            crossings = [g.ground(-TRAFFIC_HALF_ALONG), g.ground(TRAFFIC_HALF_ALONG)]
            note = ""
            if level == CONVOY_LEVEL:
                placed = level_convoy(path, g, chords, i, hazard_rects)
                if placed is None:
                    continue
                convoy, convoy_sides = placed
                groups.append(convoy)
                side_roads += convoy_sides
                note = ", a convoy of 3 trucks at a barrier"
            report.append("traffic %2d: junction %4.0f m down leg %d of %4.0f m, %d vehicles%s"
                          % (level, length * fraction, i + 1, length, len(vehicles), note))
            reach = CONVOY_SIDE + 190.0 if level == CONVOY_LEVEL else TRAFFIC_HALF_ACROSS + 15.0
            along = TRAFFIC_HALF_ALONG + 190.0 if level == CONVOY_LEVEL else TRAFFIC_HALF_ALONG + 15.0
            pad = terrain_land.Pad(centre, headings[i], along, reach, None, blend=160.0)
            return groups, side_roads, crossings, pad
    if level in TRAFFIC_IF_ROOM:
        report.append("traffic %2d: no leg where traffic can cross clear of its hazards: none" % level)
        return [], [], [], None
    raise SystemExit("make_gameplay.py: career level %d has no leg where traffic can cross clear of its hazards"
                     % level)


CONVOY_SIDE = 70.0  # the convoy's loop starts this far beside the route


def level_convoy(path, g, legs, leg_index, hazard_rects):
    """Three trucks that drive up to a barrier on a loop beside the route, past the traffic loop, and queue."""
    out = TRAFFIC_HALF_ALONG + 60.0
    near, far = CONVOY_SIDE, CONVOY_SIDE + 110.0
    corners = [g.ground(out, near), g.ground(out + 80.0, near), g.ground(out + 80.0, far), g.ground(out, far)]
    sides = list(zip(corners, corners[1:] + corners[:1]))
    for p, q in sides:
        if any(rect_segment_clearance(hc, hh, hl, hw, p, q) < ROAD_CLEARANCE for hc, hh, hl, hw in hazard_rects) or \
                any(point_segment_distance(x, u, v) < ROAD_WIDTH + TRAFFIC_ROAD_WIDTH for u, v in legs for x in (p, q)):
            return None
    # The barrier stands across the far side; the trucks start on it, behind the barrier, 15 m apart.
    a, b = corners[2], corners[3]
    h = heading_of(b[0] - a[0], b[1] - a[1])
    f = Frame(a[0], a[1], h)
    gate_at = 60.0
    hold = barrier("Barrier", f.ground(gate_at), h)
    trucks = [(TRAFFIC_TRUCKS[n % 2][0], TRAFFIC_TRUCKS[n % 2][1], True) for n in range(3)]
    group, convoy_sides = traffic_loop("Convoy", path, corners, [], 0.0, extra=[hold])
    waypoint_paths = ["%s/Convoy/Waypoints/WP%d" % (path, k + 1) for k in range(4)]
    route = waypoint_paths[3:] + waypoint_paths[:3]  # heading for the far side's end, corner 4
    for n, (kind, paint, truck) in enumerate(trucks):
        group["children"].append(traffic_vehicle("Truck%d" % (n + 1), kind, paint, True, f.ground(gate_at - 20.0 - 15.0 * n),
                                                 h, route))
    return group, convoy_sides


# --- jump courses ----------------------------------------------------------

def jump_length(level):
    return stretch_legs([(1000.0, 0)], JUMP_TIMES[level], JUMP_SLOWDOWN, JUMP_TIME_MARGIN)[0][0]


def spoke_start(level):
    """Where jump course `level` (and career level `level`) starts, heading for the hub."""
    out = 90.0 + 72.0 * (level - 6)
    fx, fz = forward(out)
    distance = jump_length(level) + FINISH_RADIUS
    return (HUB[0] + fx * distance, HUB[1] + fz * distance, (out + 180.0) % 360.0)


def spoke_road(level):
    """The straight road of jump course `level`, from just behind its start to short of the hub."""
    x, z, h = spoke_start(level)
    f = Frame(x, z, h)
    bx, bz = f.ground(-10)
    points, bends = terrain_roads.lay_out((bx, bz, h), [(jump_length(level) + 70, 0, 0)])
    return terrain_roads.Road("Spoke%d" % level, points, bends, "jump")


JUMP_WIDTH = ROAD_WIDTH + 10  # wider than the road: a car knocked sideways still lands on it
JUMP_SINK = 0.12         # metres a gap jump's far side sits in the road: no edge stands proud for a car landing short
JUMP_BROWN = (0.75, 0.6, 0.35, 1)
JUMP_TOP = (0.7, 0.55, 0.3, 1)


def ramp_piece(name, f, ahead, length, height, down=False, width=JUMP_WIDTH, left=0.0, sink=0.0):
    """One ramp across the road from `ahead` to `ahead + length` metres down the course, rising to
    `height` (falling from it when `down`), its foot `sink` metres into the road."""
    return obj(name, position=f.at(ahead + length / 2, left, height / 2 - sink),
               rotation=(0, f.heading + (180 if down else 0), 0),
               tag=CONCRETE, scale=(width, height, length),
               components=[mesh("ramp", JUMP_BROWN, shadow=True), {"type": "MeshCollider", "mesh": "ramp"},
                           surface("dirt")])


def deck_piece(name, f, ahead, length, height, sink=0.0):
    return obj(name, position=f.at(ahead + length / 2, 0, height / 2 - sink), rotation=(0, f.heading, 0),
               tag=CONCRETE, scale=(JUMP_WIDTH, height, length),
               components=[mesh("box", JUMP_TOP), box_collider(), surface("dirt")])


def table_top(name, f, ahead, height, ramp=11.0, top=12.0):
    """A ramp up, a flat top and a ramp down across the whole road; returns its pieces and its length."""
    return [ramp_piece(name + "Up", f, ahead, ramp, height),
            deck_piece(name + "Top", f, ahead + ramp, top, height),
            ramp_piece(name + "Down", f, ahead + ramp + top, ramp, height, down=True)], 2 * ramp + top


def gap_jump(name, f, ahead, height, gap, ramp=11.0, deck=14.0):
    """A kicker, a long gentle drop to the ground, `gap` metres of ground, a long gentle rise and a
    landing deck: a car fast enough flies the gap, a slower one comes down in it and drives out,
    and the long slopes keep every landing glancing. A gap of 12 m or more puts the landing of a
    car that leaves the kicker at about 110 km/h on the ground in it, clear of the rise."""
    slope = 2.5 * ramp
    return [ramp_piece(name + "Up", f, ahead, ramp, height),
            ramp_piece(name + "Drop", f, ahead + ramp, slope, height, down=True),
            ramp_piece(name + "Rise", f, ahead + ramp + slope + gap, slope, height, sink=JUMP_SINK),
            deck_piece(name + "Deck", f, ahead + ramp + 2 * slope + gap, deck, height, sink=JUMP_SINK),
            ramp_piece(name + "Down", f, ahead + ramp + 2 * slope + gap + deck, ramp * 1.5, height, down=True,
                       sink=JUMP_SINK)], \
        2.5 * ramp + 2 * slope + gap + deck


def kicker(name, f, ahead, height, ramp):
    """A launch ramp alone: the car flies off its lip and lands on the road beyond."""
    return [ramp_piece(name + "Up", f, ahead, ramp, height)], ramp


def bank_wall(name, f, ahead, length, side):
    """A wall banked up from the road's edge on one side (`side` +1 left, -1 right), to ride along."""
    height, width = 3.0, 7.0
    lean = 90.0 if side > 0 else -90.0
    return obj(name, position=f.at(ahead + length / 2, side * (ROAD_WIDTH / 2 + width / 2), height / 2 - JUMP_SINK),
               rotation=(0, f.heading + lean, 0), tag=CONCRETE, scale=(length, height, width),
               components=[mesh("ramp", (0.55, 0.56, 0.6, 1), shadow=True), {"type": "MeshCollider", "mesh": "ramp"},
                           surface("asphalt")])


def landing(height, ramp, kmh=110.0):
    """Metres past a ramp's lip where a car leaving it at `kmh` comes down on the road."""
    v = kmh / 3.6
    a = math.atan2(height, ramp)
    vx, vy = v * math.cos(a), v * math.sin(a)
    t = (vy + math.sqrt(vy * vy + 2 * 9.81 * height)) / 9.81
    return vx * t


# Each jump course's stunts as (where along the course as a share of it, kind, sizes); every course
# has its own mix. Kinds: "table" (height, ramp, top), "gap" (height, gap), "kicker" (height, ramp),
# "bank" (length, side).
JUMP_STUNTS = {
    6: [(0.12, "table", (1.4, 11.0, 12.0)), (0.42, "gap", (1.6, 12.0)), (0.7, "table", (1.8, 11.0, 12.0))],
    7: [(0.14, "gap", (1.6, 12.0)), (0.36, "bank", (70.0, 1)), (0.55, "gap", (1.6, 18.0)),
        (0.78, "table", (1.6, 11.0, 12.0))],
    8: [(0.12, "table", (1.6, 11.0, 12.0)), (0.33, "kicker", (2.0, 16.0)), (0.6, "bank", (80.0, -1)),
        (0.78, "gap", (1.8, 16.0))],
    9: [(0.1, "table", (1.4, 11.0, 12.0)), (0.16, "table", (1.6, 11.0, 12.0)), (0.22, "table", (1.8, 11.0, 12.0)),
        (0.5, "gap", (1.8, 15.0)), (0.72, "bank", (70.0, 1)), (0.86, "kicker", (2.0, 14.0))],
    10: [(0.1, "table", (1.6, 11.0, 12.0)), (0.3, "bank", (60.0, -1)), (0.3, "bank", (60.0, 1)),
         (0.5, "gap", (1.6, 18.0)), (0.76, "kicker", (2.0, 18.0))],
}


def target_board(name, pos, heading):
    return obj(name, position=pos, rotation=(0, heading, 0), tag="target",
               components=[rigidbody(8), box_collider((1.8, 1.8, 0.3))],
               children=[part("Face", "cylinder", (0, 0, 0), (1.8, 0.3, 1.8), WHITE, rotation=(90, 0, 0)),
                         part("Ring", "cylinder", (0, 0, 0.03), (1.1, 0.3, 1.1), (0.9, 0.1, 0.1, 1),
                                rotation=(90, 0, 0)),
                         part("Bull", "cylinder", (0, 0, 0.06), (0.4, 0.3, 0.4), WHITE, rotation=(90, 0, 0))])


def lay_stunts(level, f, at):
    """The stunts of jump course `level`: their pieces, the stretches of the course they take (from,
    to) and the spots worth aiming props at: where the first jump brings the car down, the middle
    of a deck, and the lip of the highest launch."""
    pieces, taken, decks, launches = [], [], [], []
    tables = 0
    for n, (fraction, kind, sizes) in enumerate(JUMP_STUNTS[level]):
        ahead = at(fraction)
        name = "Jump" + "ABCDEFGH"[n]
        if kind == "bank":
            length, side = sizes
            pieces.append(bank_wall("Bank%s" % ("L" if side > 0 else "R"), f, ahead, length, side))
            taken.append((ahead, ahead + length))
            continue
        if kind == "table":
            height, ramp, top = sizes
            parts, length = table_top(name, f, ahead, height, ramp, top)
            decks.append((ahead + ramp + top / 2, height))
            launches.append((height, ahead + ramp + top, ramp))
            tables += 1
        elif kind == "gap":
            height, gap = sizes
            parts, length = gap_jump(name, f, ahead, height, gap)
            decks.append((ahead + 11.0 + 2 * 27.5 + gap + 7.0, height))
            launches.append((height, ahead + 11.0, 11.0))
        else:
            height, ramp = sizes
            parts, length = kicker(name, f, ahead, height, ramp)
            launches.append((height, ahead + ramp, ramp))
        pieces.extend(parts)
        taken.append((ahead, ahead + length))
    first = launches[0]
    touchdown = first[1] + landing(first[0], first[2])
    highest = max(launches)
    return pieces, taken, touchdown, decks, highest


def free_along(taken, want, need, gap=8.0):
    """The first stretch of `need` metres from `want` on that no stunt takes."""
    along = want
    moved = True
    while moved:
        moved = False
        for a, b in taken:
            if along < b + gap and along + need > a - gap:
                along = b + gap
                moved = True
    taken.append((along, along + need))
    return along


def jump_course(level, road, world, land, report):
    x, z, h = spoke_start(level)
    f = Frame(x, z, h)
    length = jump_length(level)
    k = level - 5
    objs = [driving_line("DrivingLine", road)]

    def at(fraction):
        return 60.0 + (length - 130.0) * fraction

    stunts, taken, touchdown, decks, highest = lay_stunts(level, f, at)
    objs.extend(stunts)

    def on_course(along):
        """Height of the course's surface in the middle of the road `along` metres down it."""
        for piece in stunts:
            if piece["name"].startswith("Bank"):
                continue
            px, py, pz = piece["position"]
            sx, sy, sz = piece["scale"]
            mid = (px - f.x) * forward(h)[0] + (pz - f.z) * forward(h)[1]
            if abs(along - mid) <= sz / 2:
                if piece["components"][0]["mesh"] == "box":
                    return sy
                rising = abs((piece["rotation"][1] - h + 180) % 360 - 180) < 1
                t = (along - (mid - sz / 2)) / sz
                return sy * (t if rising else 1 - t)
        return 0.0

    # Balls: one in the middle of the road early on, and two where the first jump brings the car down,
    # either side of the middle lane, far enough out that a car landing straight clears them by more than a
    # metre (a car landing on one is thrown about, and one shaved at the landing spins it). Held until hit, then
    # thrown off and gone four seconds later.
    colors = [(1, 0.2, 0.2, 1), (0.2, 0.5, 1, 1), (1, 0.85, 0.1, 1)]
    for i, (along, lat) in enumerate(((at(0.03), 0.0), (touchdown, -4.2), (touchdown + 4, 4.2))):
        spot = along
        objs.append(prop("Ball%d" % (i + 1), "ball", f.at(spot, lat, on_course(spot) + 0.7), h, "sphere", 1.4,
                         colors[i], 3, sphere_collider(0.5), kinematic=True, reach=sphere_collider(1.1, trigger=True)))
    taken.append((touchdown - 2, touchdown + 10))
    # Loose solid props keep out of the middle lane: a car that runs over a
    # toppled one is thrown about, and a clean line down the middle should
    # stay clean. A player steers into them for the points.
    # Footballs in front of a goal; the goal mouth lets any football rolling in fly free.
    goal = free_along(taken, at(0.05 + 0.04 * k), 30.0)
    for i, lat in enumerate((-4.5, -2.8, 2.8, 4.5)):
        objs.append(prop("Football%d" % (i + 1), "football", f.at(goal + (i % 2) * 3, lat, 0.4), h, "sphere",
                         0.8, WHITE, 0.5, sphere_collider(0.5), kinematic=True,
                         reach=sphere_collider(1.6, trigger=True)))
    objs.append(obj("Goal", position=f.at(goal + 24, 0, 1.5), rotation=(0, h, 0),
                    components=[box_collider((12, 3, 2), trigger=True), {"type": "items"}],
                    children=[part("PostL", "cylinder", (6.5, 0, 0), (0.3, 3.0, 0.3), WHITE),
                              part("PostR", "cylinder", (-6.5, 0, 0), (0.3, 3.0, 0.3), WHITE),
                              part("Bar", "box", (0, 1.5, 0), (13.3, 0.3, 0.3), WHITE)]))
    # A card across the road brings the house of cards behind it down.
    card = free_along(taken, at(0.3 + 0.03 * k), 24.0)
    objs.append(obj("Card", position=f.at(card, 0, 2.0), rotation=(0, h, 0), tag="card",
                    components=[box_collider((ROAD_WIDTH, 4, 1.5), trigger=True)],
                    children=[part("Sign", "box", (8.5, 1.0, 0), (1.2, 1.8, 0.1), (0.9, 0.1, 0.2, 1)),
                              part("Pole", "cylinder", (8.5, -1.0, 0), (0.15, 2.2, 0.15), (0.6, 0.6, 0.6, 1))]))
    for i in range(5):
        objs.append(prop("Cards%d" % (i + 1), "cards", f.at(card + 14 + (i % 2) * 1.5, -4.0 + 2.0 * i, 0.95), h,
                         "box", (1.2, 1.8, 0.1), WHITE if i % 2 else (0.9, 0.1, 0.2, 1), 1.0, box_collider(),
                         kinematic=True, reach=box_collider((1.6, 1.2, 8.0), trigger=True)))
    # Bottles stood up like skittles, a group on either side.
    bottles = free_along(taken, at(0.45), 6.0)
    for i in range(6):
        side = 1 if i < 3 else -1
        spot = f.at(bottles + (i % 3) * 1.2, side * (3.2 + (i % 3) * 0.6), 0.6)
        objs.append(prop("Bottle%d" % (i + 1), "bottle", spot, h, "capsule", (0.4, 1.2, 0.4), (0.3, 0.8, 0.4, 1), 1.5,
                         capsule_collider(0.5, 1.0)))
    # Crates stacked on either side.
    crates = free_along(taken, at(0.62), 4.0)
    n = 0
    for side in (1, -1):
        for layer, count in enumerate((2, 1)):
            for i in range(count):
                n += 1
                lat = side * (4.2 + (i - (count - 1) / 2) * 1.3)
                objs.append(prop("Box%d" % n, "box", f.at(crates, lat, 0.6 + layer * 1.2), h,
                                 "box", 1.2, (0.65, 0.45, 0.2, 1), 12, box_collider()))
    # Targets up on a deck, where a car that jumps on lands among them: knocked away and replaced by the
    # hit template where they stood.
    deck, deck_height = decks[-1] if decks else (free_along(taken, at(0.8), 8.0), 0.0)
    for i, lat in enumerate((-3.6, 3.6)):
        objs.append(target_board("Target%d" % (i + 1), f.at(deck - 2 + 4 * i, lat, deck_height + 1.0), h))
    # Pipes lying at the road's edges.
    pipes = free_along(taken, at(0.86), 5.0)
    for i, lat in enumerate((-4.6, 4.6)):
        objs.append(prop("Pipe%d" % (i + 1), "pipe", f.at(pipes + 3 * i, lat, 0.45), h, "cylinder",
                         (0.8, 2.0, 0.8), (0.55, 0.58, 0.62, 1), 25, capsule_collider(0.5, 1.0),
                         rotation=(0, h + 90, 90)))
    # Cones ("vlc").
    cones = free_along(taken, at(0.92), 3.0)
    for i in range(4):
        spot = f.at(cones + (i % 2), (1 if i < 2 else -1) * (3.0 + (i % 2) * 1.4), 0.4)
        objs.append(prop("Cone%d" % (i + 1), "vlc", spot, h, "capsule", (0.5, 0.8, 0.5), (1, 0.45, 0.05, 1), 2,
                         capsule_collider(0.5, 1.0)))
    # This course's balloon marker, an arch over the lip of its highest launch that the car flies
    # through, shows balloon k over the hub.
    marker = "c%db%d" % (k, k)
    lift, lip = highest[0], highest[1] + 3.0
    objs.append(obj(marker, position=f.at(lip, 0, lift + 4.0), rotation=(0, h, 0), tag="ballon",
                    components=[box_collider((ROAD_WIDTH, 8 + 2 * lift, 3), trigger=True)],
                    children=[part("Arch", "torus", (0, 1.0, 0), (15, 15, 1.5), (0.9, 0.3, 0.8, 1),
                                 rotation=(90, 0, 0), emissive=0.3)]))
    # Beside the course: a pond (a crash) and a bed of spikes (a fail).
    objs.append(hazard("Pond", "GameOver", f.ground(at(0.35), 36), h, 40, 18, WATER, land))
    objs.append(hazard("Spikes", "Fail", f.ground(at(0.65), -36), h, 40, 18, SPIKES, land))
    objs.append(gate("Finish", road.point_at(length + 55), "Finish", FINISH))
    if max(b for _, b in taken) > length - 20:
        raise SystemExit("make_gameplay.py: jump level %d: its stunts and props run past its finish" % level)
    report.append("jump   %2d: %5.0f m, clock %3.0f s, %s" % (level, length, JUMP_TIMES[level],
                                                            ", ".join(kind for _, kind, _ in JUMP_STUNTS[level])))
    keep_out = [(o["position"][0], o["position"][2], 26.0) for o in objs if o.get("tag") in ("GameOver", "Fail")]
    keep_out.append((HUB[0], HUB[1], FINISH_RADIUS + 10))
    objs.append(roadside(road, world, keep_out, random.Random(700 + level), level_themes.JUMP_THEMES[level], land,
                         until=length))
    objs.append(level_look(level_themes.JUMP_THEMES[level], level, ground=False))
    return dress(obj("Course%d" % level, children=objs), level_themes.JUMP_THEMES[level])


def jump_field(spokes, world, land, report):
    courses = [jump_course(level, spokes[level], world, land, report) for level in JUMP_LEVELS]
    # Low enough over the hub to be seen from the end of a course, each on its string.
    balloon_colors = [(1, 0.2, 0.3, 1), (0.2, 0.6, 1, 1), (1, 0.85, 0.1, 1), (0.3, 0.9, 0.4, 1), (0.8, 0.3, 0.9, 1)]
    balloons = []
    for i in range(5):
        height = 7 + 1.5 * i
        # Balloon i+1 shows for the course on spoke i: beside that spoke, not in line with it, where the pause
        # button would hide it.
        sx, sz = forward(90.0 + 72.0 * i + 40.0)
        balloons.append(obj("Balloon%d" % (i + 1), position=(HUB[0] + 40 * sx, height, HUB[1] + 40 * sz),
                            active=False, children=[
            part("Envelope", "sphere", (0, 0, 0), (4, 4.8, 4), balloon_colors[i], emissive=0.2, shadow=True),
            part("Knot", "cylinder", (0, -2.5, 0), (0.5, 0.3, 0.5), balloon_colors[i]),
            part("String", "cylinder", (0, -(height + 2.6) / 2, 0), (0.06, height - 2.6, 0.06), (0.95, 0.95, 0.95, 1)),
        ]))
    children = courses + [
        obj("Hub", position=(HUB[0], 0.02, HUB[1]), tag=CONCRETE, children=[
            # Just under the roads' surface (top 0.04), so the spokes run across it without flicker.
            part("Plaza", "cylinder", (0, -0.01, 0), (2 * FINISH_RADIUS - 20, 0.02, 2 * FINISH_RADIUS - 20),
                   (0.5, 0.5, 0.55, 1)),
        ]),
        beacon("HubBeacon", (HUB[0], 0.0, HUB[1])),
        obj("Balloons", components=[{"type": "ballonmovement",
                                     "ballons": ["/JumpLevels/Balloons/Balloon%d" % (i + 1) for i in range(5)]}],
            children=balloons),
        # Copied where a target is hit; it waits out of sight below the hub.
        obj("HitTemplate", position=(HUB[0], -40, HUB[1]), children=[
            part("Pieces", "cylinder", (0, -0.95, 0), (1.8, 0.1, 1.8), (0.9, 0.2, 0.2, 1)),
            obj("Burst", components=[{"type": "ParticleBurst", "count": 40, "color": vec(1, 0.4, 0.3, 1),
                                      "speed": 6, "lifetime": 1.0, "size": 0.3}]),
        ]),
    ]
    return obj("JumpLevels", children=children)


# --- roadside scenery -------------------------------------------------------
#
# Cheap props along every route, inside the route's own group so only the
# level being driven draws them: marker posts at the road's edges, pines and
# rocks a little further out, and low hills off in the distance. Posts,
# trunks and rocks are solid: they stop the car's body, while the wheels
# never stand on them: their layer, which the cars' wheel rays leave out, so
# a wheel meeting a rock or a post cannot throw the car up.

MARKER_SPACING = 60.0
TREE_SPACING = 75.0
# Small roadside props are drawn on their own layer, which the chase camera
# stops drawing this far off: past it they would be a few pixels each but
# still cost a draw call apiece on a phone's (or a software) renderer.
SCENERY_LAYER = 8
SCENERY_DRAW_DISTANCE = 320.0
PINE = (0.16, 0.4, 0.2, 1)
PINE_DARK = (0.12, 0.32, 0.16, 1)
TRUNK = (0.45, 0.3, 0.18, 1)
ROCK = (0.52, 0.5, 0.47, 1)
HILL = (0.3, 0.48, 0.26, 1)
MARKER_RED = (0.9, 0.15, 0.1, 1)


def pine(name, x, z, size):
    """A low-poly pine: a trunk under three tiers that narrow towards the top."""
    tiers = [part("Tier%d" % (i + 1), "cylinder", (0, 2.4 + 2.0 * i, 0), (3.8 - 1.5 * i, 2.4, 3.8 - 1.5 * i),
                    PINE if i % 2 == 0 else PINE_DARK, layer=SCENERY_LAYER) for i in range(2)]
    return obj(name, position=(x, 0, z), scale=size, children=[
        solid(part("Trunk", "cylinder", (0, 0.7, 0), (0.5, 1.4, 0.5), TRUNK, layer=SCENERY_LAYER),
              capsule_collider(0.6, 2.0))] + tiers)


def marker_post(name, x, y, z, heading):
    """A post at the road's edge: solid, like the trees, so a car that runs wide knocks into it."""
    return solid(part(name, "box", (x, y + 0.5, z), (0.2, 1.0, 0.2), MARKER_RED, rotation=(0, heading, 0),
                      emissive=0.3, layer=SCENERY_LAYER), box_collider())


def clear_of(p, roads, distance):
    return all(point_segment_distance(p, a, b) >= distance for a, b in roads)


LEAF = (0.28, 0.5, 0.2, 1)
AUTUMN = [(0.85, 0.45, 0.12, 1), (0.8, 0.25, 0.1, 1), (0.9, 0.7, 0.2, 1)]
BIRCH_BARK = (0.9, 0.9, 0.86, 1)
CACTUS = (0.3, 0.55, 0.3, 1)
SAND_ROCK = (0.72, 0.5, 0.34, 1)
DARK_ROCK = (0.28, 0.25, 0.24, 1)
SNOW = (0.95, 0.96, 0.98, 1)
HEATHER = (0.55, 0.32, 0.55, 1)
WOOD = (0.5, 0.36, 0.22, 1)
STONE = (0.6, 0.58, 0.54, 1)
LAMP_LIGHT = (1.0, 0.85, 0.55, 1)


def scenery_prop(kind, name, x, y, z, size, heading, rng):
    """One piece of roadside scenery of the theme's `kind`, standing on the ground at (x, y, z)."""
    L = SCENERY_LAYER
    rot = (0, heading, 0)

    def trunk(height, width, colour=TRUNK):
        return solid(part("Trunk", "cylinder", (0, height / 2, 0), (width, height, width), colour, layer=L),
                     capsule_collider(0.6, 2.0))

    if kind in ("pine", "snowpine"):
        tip = SNOW if kind == "snowpine" else PINE_DARK
        return obj(name, position=(x, y, z), scale=size, children=[
            trunk(1.4, 0.5),
            part("Tier1", "cylinder", (0, 2.4, 0), (3.8, 2.4, 3.8), PINE, layer=L),
            part("Tier2", "cylinder", (0, 4.4, 0), (2.3, 2.4, 2.3), tip, layer=L)])
    if kind == "broadleaf":
        leaf = AUTUMN[rng.randrange(len(AUTUMN))] if rng.random() < 0.7 else LEAF
        return obj(name, position=(x, y, z), scale=size, children=[
            trunk(2.6, 0.5), part("Crown", "sphere", (0, 4.2, 0), (4.4, 3.8, 4.4), leaf, layer=L)])
    if kind == "birch":
        return obj(name, position=(x, y, z), scale=size, children=[
            trunk(4.0, 0.3, BIRCH_BARK), part("Crown", "sphere", (0, 5.0, 0), (2.4, 3.6, 2.4), AUTUMN[2], layer=L)])
    if kind == "dead_tree":
        return obj(name, position=(x, y, z), rotation=rot, scale=size, children=[
            trunk(4.0, 0.35, DARK_ROCK),
            part("Branch", "cylinder", (0.7, 3.2, 0), (0.2, 1.8, 0.2), DARK_ROCK, rotation=(0, 0, 40), layer=L)])
    if kind == "cactus":
        return obj(name, position=(x, y, z), rotation=rot, scale=size, children=[
            trunk(3.2, 0.6, CACTUS),
            part("ArmL", "cylinder", (0.7, 2.0, 0), (0.35, 1.2, 0.35), CACTUS, layer=L),
            part("ArmR", "cylinder", (-0.6, 2.4, 0), (0.35, 1.0, 0.35), CACTUS, layer=L)])
    if kind in ("bush", "heather"):
        colour = HEATHER if kind == "heather" else LEAF
        return part(name, "sphere", (x, y + 0.3 * size, z), (2.2 * size, 1.2 * size, 2.0 * size), colour,
                    rotation=rot, layer=L)
    if kind in ("rock", "boulder"):
        colour = ROCK if kind == "rock" else SAND_ROCK
        s = size * (1.4 if kind == "boulder" else 1.0)
        return solid(part(name, "sphere", (x, y + 0.25 * s, z), (1.8 * s, 1.1 * s, 1.5 * s), colour, rotation=rot,
                          layer=L), box_collider((0.8, 1.0, 0.8)))
    if kind == "mesa":
        return solid(part(name, "box", (x, y + 3.0 * size, z), (7 * size, 8 * size, 5 * size), SAND_ROCK,
                          rotation=rot), box_collider())
    if kind == "pole":
        return obj(name, position=(x, y, z), children=[
            part("Pole", "cylinder", (0, 1.5, 0), (0.15, 3.0, 0.15), MARKER_RED, emissive=0.2, layer=L),
            part("Band", "cylinder", (0, 2.4, 0), (0.17, 0.4, 0.17), WHITE, layer=L)])
    if kind == "lamp":
        return obj(name, position=(x, y, z), rotation=rot, children=[
            solid(part("Post", "cylinder", (0, 3.0, 0), (0.25, 6.0, 0.25), DARK_POST, layer=L),
                  capsule_collider(0.5, 2.0)),
            part("Lamp", "sphere", (0, 6.1, 0), 0.7, LAMP_LIGHT, emissive=1.0)])
    if kind in ("fence", "stone_wall"):
        colour = WOOD if kind == "fence" else STONE
        height = 0.9 if kind == "fence" else 1.1
        return part(name, "box", (x, y + height / 2 - 0.2, z), (0.3, height, 9.0), colour, rotation=rot, layer=L)
    if kind == "lighthouse":
        return obj(name, position=(x, y, z), children=[
            part("Tower", "cylinder", (0, 9, 0), (3.2, 18, 3.2), WHITE),
            part("Stripe", "cylinder", (0, 10, 0), (3.3, 3, 3.3), BARRIER_RED),
            part("Light", "sphere", (0, 19, 0), 2.2, LAMP_LIGHT, emissive=1.0)])
    if kind == "crate":
        return solid(part(name, "box", (x, y + 0.6 * size, z), 1.2 * size, WOOD, rotation=rot, layer=L),
                     box_collider())
    if kind == "container":
        colour = [(0.7, 0.2, 0.15, 1), (0.15, 0.35, 0.6, 1), (0.2, 0.5, 0.3, 1)][rng.randrange(3)]
        return solid(part(name, "box", (x, y + 1.3, z), (2.5, 2.6, 12.0), colour, rotation=rot), box_collider())
    raise SystemExit("make_gameplay.py: no scenery of kind %r" % kind)


def roadside(road, world, keep_out, rng, theme, land, until=None, scatter_lamps=True):
    """Scenery along `road` in the theme's kinds (the first the most common): marker posts at the
    shoulders' edges and props out beyond the verges, all on the ground, off every road of `world`
    and out of the circles in `keep_out` ((x, z, radius): hazards, gates and the like). A road lit by
    its own street lamps (`scatter_lamps` False) gets no unlit lamps among its props."""
    kinds = theme["props"]
    weights = [3.0 / (i + 1) for i in range(len(kinds))]
    if theme["night"] and "lamp" not in kinds:
        kinds, weights = kinds + ["lamp"], weights + [1.0]
    if not scatter_lamps and "lamp" in kinds:
        weights = [0.0 if k == "lamp" else w for k, w in zip(kinds, weights)]
    until = road.length if until is None else until

    def free(x, z, gap):
        return land.road_distance(x, z) >= gap and all(math.hypot(x - a, z - b) >= rad for a, b, rad in keep_out)

    out = []
    s = 40.0
    posts = "pole" if "pole" in kinds else None
    while s < until - 30.0:
        p = road.point_at(s)
        if not p.bridge:
            for side in (1, -1):
                lat = side * (terrain_roads.SHOULDER_HALF + 1.0)
                x, y, z = p.at(lat)
                if free(x, z, terrain_roads.SHOULDER_HALF + 0.5):
                    if posts:
                        out.append(scenery_prop("pole", "Pole%d" % (len(out) + 1), x, y - 0.1, z, 1.0, 0, rng))
                    else:
                        out.append(marker_post("Marker%d" % (len(out) + 1), x, y + 0.0, z, p.heading()))
        s += MARKER_SPACING
    s = 30.0 + rng.uniform(0, 20)
    near = terrain_roads.SHOULDER_HALF + terrain_roads.VERGE + 4.0
    while s < until - 20.0:
        p = road.point_at(s)
        for band, (lo, hi) in enumerate(((near, near + 18.0), (near + 30.0, near + 110.0))):
            if band == 1 and rng.random() < 0.4:
                continue
            side = rng.choice((1, -1))
            lx, lz = p.left()
            lat = side * rng.uniform(lo, hi)
            x, z = p.x + lx * lat, p.z + lz * lat
            kind = rng.choices(kinds, weights)[0]
            if kind == "lamp":
                if band == 1:
                    continue
                lat = side * (terrain_roads.SHOULDER_HALF + terrain_roads.VERGE + 1.5)
                x, z = p.x + lx * lat, p.z + lz * lat
            if kind in ("lighthouse", "mesa") and band == 0:
                continue
            if free(x, z, lo - 1.0):
                out.append(scenery_prop(kind, "%s%d" % (kind.title().replace("_", ""), len(out) + 1), x,
                                        land.ground_height(x, z), z, rng.uniform(0.9, 1.4), p.heading(), rng))
        s += TREE_SPACING * rng.uniform(0.35, 0.6)
    return obj("Scenery", children=out)


# --- terrain and scenery ---------------------------------------------------
#
# The land (terrain_land) is one height field over the whole world, drawn and collided as square
# chunks; every road is a ribbon over it (terrain_ribbons), in the world rather than in a level,
# so the timer-less drive has them all. The mesh files go to content/meshes/gameplay/.

MESH_DIR = "meshes/gameplay"
RIBBON_POINTS = 100           # road points per ribbon piece: about 400 m, so the pieces cull
LAND_PICTURE_SPREAD = 2.0     # the land's pictures repeat this many times less often than their surface's own
NIGHT_PAINT_GLOW = 0.3        # the road's paint on a night level shines back a little, as reflective paint does
EDGE_WALL_LENGTH = 400.0
FIRST_TREE = (100.0, -800.0)
FREE_LOOP_RADIUS = 60.0


def free_loop_road():
    """The timer-less drive's loop round FREE_LOOP, its corners rounded."""
    (x0, z0), (x1, _), (_, z1), _ = FREE_LOOP
    rad = FREE_LOOP_RADIUS
    half = (x1 - x0) / 2 - rad
    legs = [(half, -90, rad), (z1 - z0 - 2 * rad, -90, rad), (x1 - x0 - 2 * rad, -90, rad),
            (z1 - z0 - 2 * rad, -90, rad), (half, 0, 0)]
    # From the middle of the near side, along it towards +x: heading 90.
    points, bends = terrain_roads.lay_out(((x0 + x1) / 2, z0, 90.0), legs)
    return terrain_roads.Road("FreeLoop", points, bends, "free")


def ground_of(theme):
    """The land's ground under a theme (terrain_land.Land's `ground_of`): its colours, the picture
    kind of its own ground and its snow or shore line."""
    look = theme["look"]
    rock = tuple(0.55 * a + 0.45 * b for a, b in zip(look["dirt"], (0.5, 0.48, 0.46)))
    out = {"grass": look["grass"], "rock": rock, "surface": level_themes.land_surface(theme)}
    for key in ("snow_above", "sand_below"):
        if key in theme:
            out[key] = theme[key]
    return out


def ribbon_objects(road, land, meshes, theme):
    """The road's ribbon pieces: surface, painted lines, verges and bridge sides, each a mesh of its own."""
    surface_kind, verge_colour = off_road_surface(theme), theme["look"]["grass"]
    solid = terrain_ribbons.solid_centre(road.bends)
    line_colour, centre_colour = level_themes.road_line_colours(theme)
    out = []
    pts = road.points
    for n, i0 in enumerate(range(0, len(pts) - 1, RIBBON_POINTS)):
        piece = terrain_ribbons.thinned(pts[i0:min(len(pts), i0 + RIBBON_POINTS + 1)])
        origin = (piece[0].x, piece[0].z, piece[0].heading())
        name = "%s_%02d" % (road.name.lower(), n + 1)
        meshes[name + ".obj"] = terrain_ribbons.road_obj(piece, origin)
        mesh_name = MESH_DIR + "/" + name + ".obj"
        label = "Loop%d" % (n + 1) if road.group == "free" else "%sRoad%d" % (road.name, n + 1)
        out.append(textured(obj(label, position=(origin[0], 0, origin[1]), rotation=(0, origin[2], 0), tag=CONCRETE,
                                components=[mesh(mesh_name, WHITE), {"type": "MeshCollider", "mesh": mesh_name},
                                            surface("asphalt")]),
                            *level_themes.surface_texture("asphalt")))
        # The paint lies just over the asphalt and is only seen: the wheels run on the surface under it.
        lines_name = name + "_lines.obj"
        meshes[lines_name] = terrain_ribbons.lines_obj(piece, origin, solid, line_colour, centre_colour)
        out.append(obj("%sLines%d" % (road.name, n + 1), position=(origin[0], 0, origin[1]),
                       rotation=(0, origin[2], 0),
                       components=[mesh(MESH_DIR + "/" + lines_name, WHITE,
                                        emissive=NIGHT_PAINT_GLOW if theme["night"] else None)]))
        # Verges where the road is on the ground, deck sides and railings where it is on a bridge.
        runs = []
        for p in piece:
            if not runs or runs[-1][0] != p.bridge:
                if runs:
                    runs[-1][1].append(p)  # runs share their end points, so the verges meet
                runs.append((p.bridge, [p]))
            else:
                runs[-1][1].append(p)
        for k, (bridge, run) in enumerate(runs):
            if len(run) < 2:
                continue
            part_name = "%s_%s%d" % (name, "bridge" if bridge else "verge", k + 1)
            if bridge:
                text = terrain_ribbons.bridge_obj(run, origin)
            else:
                text = terrain_ribbons.verge_obj(run, origin, land.ground_height, verge_colour)
            meshes[part_name + ".obj"] = text
            mesh_name = MESH_DIR + "/" + part_name + ".obj"
            o = obj("%s%s%d_%d" % (road.name, "Bridge" if bridge else "Verge", n + 1, k + 1),
                    position=(origin[0], 0, origin[1]), rotation=(0, origin[2], 0), tag=CONCRETE,
                    components=[mesh(mesh_name, WHITE), {"type": "MeshCollider", "mesh": mesh_name},
                                surface(surface_kind)])
            if bridge:
                o["children"] = bridge_supports(run, origin, land)
            else:
                textured(o, *land_picture(level_themes.land_surface(theme)))
            out.append(o)
    return out


def to_local(origin, x, z):
    """(x, z) in the space of an object at `origin` (x, z, heading)."""
    a = math.radians(origin[2])
    dx, dz = x - origin[0], z - origin[1]
    return dx * math.cos(a) - dz * math.sin(a), dx * math.sin(a) + dz * math.cos(a)


def bridge_supports(run, origin, land):
    """Piers under a bridge every 32 m and solid railings along both sides, in the space of the
    bridge piece's object at `origin`."""
    out = []
    for i, p in enumerate(run[::8]):
        ground = land.ground_height(p.x, p.z)
        top = p.h - terrain_ribbons.DECK_DEPTH
        if top - ground > 1.0:
            lx, lz = to_local(origin, p.x, p.z)
            out.append(part("Pier%d" % (i + 1), "box", (lx, (top + ground) / 2 - 1.0, lz),
                            (3.0, top - ground + 2.0, 2.0), terrain_ribbons.DECK_SIDE + (1,),
                            rotation=(0, p.heading() - origin[2], 0)))
    for i in range(0, len(run) - 1, 5):
        a, b = run[i], run[min(len(run) - 1, i + 5)]
        length = math.hypot(b.x - a.x, b.z - a.z)
        if length < 1.0:
            continue
        h = heading_of(b.x - a.x, b.z - a.z)
        for side in (1, -1):
            pa, pb = a.at(side * terrain_roads.SHOULDER_HALF), b.at(side * terrain_roads.SHOULDER_HALF)
            lx, lz = to_local(origin, (pa[0] + pb[0]) / 2, (pa[2] + pb[2]) / 2)
            out.append(obj("Rail%d%s" % (i + 1, "L" if side > 0 else "R"),
                           position=(lx, (pa[1] + pb[1]) / 2 + 0.5, lz), rotation=(0, h - origin[2], 0),
                           components=[box_collider((0.4, 1.0, length + 0.6))]))
    return out


def terrain(roads, land, meshes, report):
    """The world's ground, its roads, edge walls, crash wall and the trees that stand about it."""
    ground = []
    for cj in range(land.chunks_z):
        for ci in range(land.chunks_x):
            texts, (ox, oz) = land.chunk_objs(ci, cj)
            for kind, text in texts.items():
                name = "ground_%02d_%02d_%s.obj" % (ci, cj, kind)
                meshes[name] = text
                mesh_name = MESH_DIR + "/" + name
                o = obj("Chunk%d_%d%s" % (ci, cj, kind.capitalize()), position=(ox, 0, oz), tag=CONCRETE,
                        components=[mesh(mesh_name, WHITE), {"type": "MeshCollider", "mesh": mesh_name},
                                    surface(kind if kind in GROUND_SURFACES else "dirt")])
                ground.append(textured(o, *land_picture(kind)))
    road_objects = []
    loop_objects = []
    for road in roads:
        theme = road_theme(road)
        pieces = ribbon_objects(road, land, meshes, theme)
        (loop_objects if road.group == "free" else road_objects).extend(pieces)
    children = [obj("Ground", children=ground), obj("Roads", children=road_objects),
                obj("FreeRoads", children=loop_objects)]
    # Walls at the edge of the world keep the timer-less drive on the map: each piece reaches from
    # under the lowest ground along it to over the highest.
    x0, z0, x1, z1 = land.bounds
    inset = terrain_land.CELL * 2
    x0, z0, x1, z1 = x0 + inset, z0 + inset, x1 - inset, z1 - inset
    walls = []
    for side, (a, b) in enumerate((((x0, z0), (x1, z0)), ((x1, z0), (x1, z1)), ((x1, z1), (x0, z1)),
                                   ((x0, z1), (x0, z0)))):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        pieces = int(math.ceil(length / EDGE_WALL_LENGTH))
        h = heading_of(b[0] - a[0], b[1] - a[1])
        for i in range(pieces):
            t0, t1 = i / pieces, (i + 1) / pieces
            heights = [land.ground_height(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
                       for t in [t0 + (t1 - t0) * k / 16 for k in range(17)]]
            lo, hi = min(heights) - 3.0, max(heights) + 6.0
            mid = (t0 + t1) / 2
            walls.append(obj("Wall%d_%d" % (side + 1, i + 1),
                             position=(a[0] + (b[0] - a[0]) * mid, (lo + hi) / 2, a[1] + (b[1] - a[1]) * mid),
                             rotation=(0, h, 0), scale=(4, hi - lo, length / pieces),
                             components=[mesh("box", (0.45, 0.42, 0.38, 1)), box_collider()]))
    children.append(obj("Walls", children=walls))
    children.append(crash_wall(land))
    # Trees about the world, well clear of every road; their trunks are solid.
    rng = random.Random(1207)
    trees = []
    tries = 0
    while len(trees) < 220 and tries < 20000:
        tries += 1
        x, z = rng.uniform(x0 + 100, x1 - 100), rng.uniform(z0 + 100, z1 - 100)
        if not trees:
            x, z = FIRST_TREE  # on the level ground of the timer-less drive, to drive into
        if land.road_distance(x, z) < 40.0 or math.hypot(x - HUB[0], z - HUB[1]) < FINISH_RADIUS + 40:
            continue
        s = rng.uniform(0.8, 1.6)
        trees.append(obj("Tree%d" % (len(trees) + 1), position=(x, land.ground_height(x, z) - 0.2, z), scale=s,
                         children=[
            part("Trunk", "cylinder", (0, 1.5, 0), (0.6, 3.0, 0.6), (0.45, 0.3, 0.18, 1)),
            # Drawn at any distance, but solid like the roadside props.
            obj("Solid", [capsule_collider(0.35, 3.0)], layer=SCENERY_LAYER, position=(0, 1.5, 0)),
            part("Crown", "sphere", (0, 4.5, 0), (3.6, 4.2, 3.6), (0.18, 0.45, 0.2, 1), shadow=True),
        ]))
    children.append(obj("Trees", children=trees))
    report.append("land: %d x %d m in %d chunks of %d m (%d meshes by ground picture), %d road pieces, heights %.0f to %.0f m"
                  % (x1 - x0, z1 - z0, land.chunks_x * land.chunks_z, terrain_land.CELL * terrain_land.CHUNK_CELLS,
                     len(ground),
                     len(road_objects), min(land.height), max(land.height)))
    return obj("Terrain", children=children)


def land_picture(kind):
    """(picture, metres a repeat) of the land's ground of a kind: the surface's picture, spread wider than on a
    prop, as the land is mostly seen from afar, where a tight repeat shows as a lattice."""
    picture, scale = level_themes.surface_texture(kind)
    return picture, scale * LAND_PICTURE_SPREAD


def road_theme(road):
    """The theme a road's land and verges take: its level's, the first level's for the free loop."""
    if road.group == "career":
        return level_themes.CAREER_THEMES[int(road.name[len("Route"):])]
    if road.group == "jump":
        return level_themes.JUMP_THEMES[int(road.name[len("Spoke"):])]
    return level_themes.FREE_DRIVE_THEME


def off_road_surface(theme):
    """What the wheels feel off the road: the theme's ground where the cars know it."""
    kind = theme["surface"]
    return kind if kind in GROUND_SURFACES else "grass"


CRASH_WALL = (12.5, -1040.0, 40.0)  # x, z of its middle and its width: across the timer-less drive's start
CRASH_WALL_CLEARANCE = 40.0        # metres from it to any road


def crash_wall(land):
    """A concrete wall a little way ahead of where the timer-less drive starts, for a player to try the
    car's dents on. It is not concrete to a crash (only what a car drives over is)."""
    x, z, width = CRASH_WALL
    ends = ((x - width / 2, z), (x + width / 2, z), (x, z))
    if min(land.road_distance(*p) for p in ends) < CRASH_WALL_CLEARANCE:
        raise SystemExit("make_gameplay.py: the crash wall stands too near a road")
    y = land.ground_height(x, z)
    stripes = [part("Stripe%d" % (i + 1), "box", (-width / 2 + 2.0 + 4.0 * i, 0.2, -0.76), (2.0, 0.6, 0.02),
                    BARRIER_RED if i % 2 else WHITE, emissive=0.15) for i in range(int(width / 4.0))]
    return obj("CrashWall", position=(x, y + 1.0, z), components=[box_collider((width, 2.0, 1.5))],
               children=[part("Block", "box", (0, 0, 0), (width, 2.0, 1.5), (0.62, 0.6, 0.56, 1), shadow=True)]
               + stripes)


# --- the look of each level ------------------------------------------------
#
# Each career route and each jump course carries its theme's SceneLook (light,
# sky, fog, the ground's colours and picture); only the level being played has
# its look on (the jump courses are all on together, so LevelLook keeps the
# played one's). The timer-less drive shows the world look after them all.
# dress() paints a level's props in its theme's colours and lays the surface
# pictures on them, by the names the layout gives its parts.

HEADLIGHT = (1.0, 0.93, 0.8, 1)


def level_look(theme, jump_level=None, ground=True):
    """The level's SceneLook; `ground` False when the level's own land mesh replaces the look's flat ground."""
    components = [scene_look(theme["look"], night=theme["night"],
                             ground_texture=level_themes.surface_texture(theme["surface"]), ground=ground)]
    if jump_level is not None:
        components.append({"type": "LevelLook", "level": jump_level})
    return obj("Look", components=components)


def world_look():
    theme = level_themes.FREE_DRIVE_THEME
    # The land's own mesh is the ground.
    return scene_look(theme["look"], night=theme["night"], ground=False)


def ground_surface(o, theme, surface=None):
    """Paints a land mesh (terrain, a verge, a cutting) as the theme's ground: its grass colour with the picture of
    its surface kind (the theme's own by default), by world position, so the mesh needs no texture coordinates."""
    for c in o.get("components", []):
        if c.get("type") == "MeshRenderer":
            c["color"] = vec(*theme["look"]["grass"], 1)
    return textured(o, *level_themes.surface_texture(surface or theme["surface"]))


def road_surface(o, width):
    """A straight road's asphalt: the road picture across its whole width, repeating along it."""
    picture, length = level_themes.ROAD_TEXTURE
    return textured(o, picture, (width, length), mapping="object")


def headlights():
    """A pool of light on the road ahead of the car, lit only under a night look."""
    light = point_light(HEADLIGHT, 24.0, 1.8)
    light["nightOnly"] = True
    return obj("Headlights", position=(0, 1.4, 7.0), components=[light])


# Which colour kind (level_themes.PROP_COLOR_KINDS) a part is painted with, by the start of its name.
DRESSED_PARTS = (("Tier", None), ("Crown", "foliage"), ("Trunk", "trunk"), ("Rock", "rock"), ("Hill", "hill"),
                 ("Marker", "marker"))


def dress_kind(name):
    for prefix, kind in DRESSED_PARTS:
        if name.startswith(prefix):
            if kind is None:  # tiers alternate light and dark from the bottom
                digits = name[len(prefix):]
                return "foliage" if not digits.isdigit() or int(digits) % 2 else "foliage_dark"
            return kind
    return None


def dress(o, theme):
    """Paints the props under `o` in the theme's colours, with their surface pictures. Returns `o`."""
    kind = dress_kind(o["name"])
    if kind is not None:
        for c in o.get("components", []):
            if c.get("type") == "MeshRenderer":
                c["color"] = vec(*level_themes.prop_color(theme, kind))
        if kind == "hill":
            picture, scale = level_themes.surface_texture(theme["surface"])
            textured(o, picture, scale * 6)
        elif kind in level_themes.PROP_TEXTURES:
            textured(o, *level_themes.PROP_TEXTURES[kind])
    for child in o.get("children", []):
        dress(child, theme)
    return o


# --- the HUD ---------------------------------------------------------------

def hud_rect(xywh, anchor=(0.5, 0.5)):
    return rect(*vec(*xywh), anchor=vec(*anchor))


def hud_button(name, text, operation, xywh, anchor, color=(0.95, 0.6, 0.1, 1),
               target=("/HudCamera", "HudCameraScript")):
    """A HUD button with the button's own corner rounding and its caption over the whole of it."""
    return button(name, hud_rect(xywh, anchor), vec(*color), binding(target[0], target[1], operation), [
        label("Text", text, 30, WHITE, hud_rect((0, 0, xywh[2], xywh[3])))], rounding=None)


def with_components(o, *components):
    o["components"] = o.get("components", []) + list(components)
    return o


CONTROL_FILL = (0.06, 0.08, 0.12, 0.55)


def icon(name, sprite, xywh, anchor=(0.5, 0.5), color=(1, 1, 1, 1)):
    return obj(name, [hud_rect(xywh, anchor), {"type": "Image", "sprite": sprite, "color": vec(*color),
                                               "raycastTarget": False}])


def pedal(name, xywh, color):
    """A foot pedal drawn from rounded plates: the pad and its ribs."""
    w, h = xywh[2], xywh[3]
    ribs = [obj("Rib%d" % (i + 1), [hud_rect((0, -h * 0.3 + i * h * 0.2, w * 0.7, h * 0.08)),
                                    {"type": "Panel", "color": vec(0.06, 0.08, 0.12, 0.7), "rounding": r(h * 0.04),
                                     "raycastTarget": False}])
            for i in range(4)]
    return obj(name, [hud_rect(xywh), {"type": "Panel", "color": vec(*color), "rounding": r(w * 0.2),
                                       "raycastTarget": False}], ribs)


def hold(name, text, axis, value, xywh, anchor, sprite=None, pedal_color=None):
    """A control held down with a thumb: a dark translucent disc with its sign and a small caption."""
    w, h = xywh[2], xywh[3]
    if pedal_color is not None:
        sign = pedal("Pedal", (0, -12, w * 0.42, h * 0.56), pedal_color)
    else:
        sign = icon("Icon", sprite, (0, -12, h * 0.5, h * 0.5))
    return obj(name, [hud_rect(xywh, anchor), {"type": "HoldButton", "axis": axis, "value": r(value),
                                               "color": vec(*CONTROL_FILL)}],
               [sign, label("Text", text, 20, vec(1, 1, 1, 0.85), hud_rect((0, -12, w, 30), (0.5, 1)))])


def panel(name, xywh, anchor=(0.5, 0.5), modal=False, color=(0.1, 0.12, 0.16, 0.85), style=None, fill=False,
          raycast=True, children=None, active=True):
    """A HUD plate: at `xywh` from `anchor`, or over the whole screen with `fill`."""
    p = {"type": "Panel", "color": vec(*color)}
    if modal:
        p["modal"] = True
    if style:
        p["style"] = style
    if not raycast:
        p["raycastTarget"] = False
    return obj(name, [stretch() if fill else hud_rect(xywh, anchor), p], children, active=active)


def hud():
    big = 170  # thumb-sized pedals and steering
    controls = obj("Controls", [stretch()], active=False, children=[
        hold("Left", "LEFT", "steer", -1, (30, -30, big, big), (0, 1), sprite="arrowLeft"),
        hold("Right", "RIGHT", "steer", 1, (30 + big + 20, -30, big, big), (0, 1), sprite="arrow"),
        hold("Accelerate", "GAS", "throttle", 1, (-30, -30, big, big + 40), (1, 1), pedal_color=(0.3, 0.85, 0.4, 1)),
        hold("Brake", "BRAKE", "brake", 1, (-(30 + big + 20), -30, big, big), (1, 1), pedal_color=(0.95, 0.3, 0.25, 1)),
        hold("Reverse", "REV", "throttle", -1, (-(30 + big + 20), -(30 + big + 20), big, 110), (1, 1),
             sprite="arrowDown"),
        hud_button("Reset", "RESET", "ResetCar1", (-250, 20, 140, 70), (1, 0), color=(0.3, 0.6, 0.9, 1)),
    ])
    info_lines = [
        "Drive through the glowing gates one after another:",
        "each one puts 30 seconds on the clock.",
        "After the last gate, race to the finish before time runs out.",
        "Stay on the road: water and spikes end the run.",
    ]
    info = panel("Info", (0, 0, 860, 460), modal=True, active=False, children=[
        label("Title", "How to play", 44, WHITE, hud_rect((0, 30, 800, 60), (0.5, 0))),
    ] + [label("Line%d" % (i + 1), t, 28, WHITE, hud_rect((0, 110 + 52 * i, 820, 48), (0.5, 0)))
         for i, t in enumerate(info_lines)] + [
        hud_button("Ok", "OK", "OnclickInfo", (0, -30, 220, 80), (0.5, 1)),
    ])
    pause = panel("PauseMenu", (0, 0, 520, 540), modal=True, active=False, children=[
        label("Title", "Paused", 48, WHITE, hud_rect((0, 30, 480, 60), (0.5, 0))),
        hud_button("Resume", "Resume", "resumeFunction", (0, 120, 360, 80), (0.5, 0)),
        hud_button("Restart", "Restart", "restart", (0, 220, 360, 80), (0.5, 0)),
        hud_button("MainMenu", "Main Menu", "Menu", (0, 320, 360, 80), (0.5, 0)),
        hud_button("Settings", "Settings", "Open", (0, 420, 360, 80), (0.5, 0), color=(0.35, 0.42, 0.52, 1),
                   target=("/Settings", "SettingsPanel")),
    ])
    hits = obj("Hits", [hud_rect((0, 110, 600, 70), (0.5, 0))], [
        label("FootHit", "GOAL!", 52, vec(0.3, 1, 0.4, 1), hud_rect((0, 0, 600, 70)), active=False),
        label("TriHit", "SMASH!", 52, vec(1, 0.6, 0.2, 1), hud_rect((0, 0, 600, 70)), active=False),
        label("VlcHit", "CONES!", 52, vec(1, 0.4, 0.1, 1), hud_rect((0, 0, 600, 70)), active=False),
    ])
    return obj("HUD", components=[{"type": "Canvas", "sortOrder": 10}], children=[
        panel("TimeBg", (20, 20, 230, 76), anchor=(0, 0), raycast=False, children=[
            label("Clock", "", 44, WHITE, hud_rect((0, 0, 230, 76))),
        ]),
        panel("CoinBg", (-20, 20, 230, 76), anchor=(1, 0), raycast=False, children=[
            obj("CoinIcon", [hud_rect((14, 0, 52, 52), (0, 0.5)), {"type": "Image", "sprite": "coin"}]),
            label("Score", "0", 44, WHITE, hud_rect((-20, 0, 150, 76), (1, 0.5)), "right"),
        ]),
        hits,
        # Under the clock, on a career level only: the gate the car heads for.
        obj("Gates", [stretch(), {"type": "GateCounter", "plate": "/HUD/Gates/GateBg",
                                  "text": "/HUD/Gates/GateBg/Text"}], [
            panel("GateBg", (20, 106, 230, 56), anchor=(0, 0), raycast=False, active=False, children=[
                label("Text", "", 30, WHITE, hud_rect((0, 0, 230, 56))),
            ]),
        ]),
        # The speed, bottom centre between the thumbs' controls.
        panel("SpeedBg", (0, -24, 220, 70), anchor=(0.5, 1), raycast=False, children=[
            with_components(label("Speed", "0 km/h", 40, WHITE, hud_rect((0, 0, 220, 70))), {"type": "SpeedReadout"}),
        ]),
        controls,
        # Outside the controls, so the run can be paused during the countdown too.
        hud_button("PauseButton", "II", "pauseFunction", (0, 20, 120, 80), (0.5, 0)),
        panel("Counter", (0, 0, 320, 220), raycast=False, color=(0, 0, 0, 0), children=[
            with_components(label("GoText", "3", 150, vec(1, 0.9, 0.2, 1), hud_rect((0, 0, 320, 220)), active=False),
                            {"type": "AudioSource"}, {"type": "CountdownCue"}),
        ]),
        info,
        pause,
        # Restart and the main menu both wait 6 s behind it.
        with_components(
            panel("Loading", None, modal=True, style="loading", fill=True, color=(0.05, 0.06, 0.08, 1), children=[
                label("Text", "Loading...", 48, WHITE, hud_rect((0, 0, 600, 80))),
            ]),
            {"type": "LoadingBar", "seconds": 6}),
    ])


# --- the scene -------------------------------------------------------------

GROUND_SURFACES = ("asphalt", "dirt", "grass", "sand", "snow")
JUMP_FIELD_PAD = 1900.0   # metres round the hub that lie level, the jump field and the starts of routes 6 to 10


def plan_levels(report, check=True):
    """Every road of the world laid out on the ground plan, with the career routes' gates, hazards and
    traffic, and the plazas the land is levelled for."""
    starts = dict(CAREER_STARTS)
    for level in JUMP_LEVELS:
        starts[level] = spoke_start(level)
    plans = [career_plan(level, starts[level]) for level in range(1, LEVEL_COUNT + 1)]
    spokes = {level: spoke_road(level) for level in JUMP_LEVELS}
    loop = free_loop_road()
    roads = [p["road"] for p in plans] + [spokes[level] for level in JUMP_LEVELS] + [loop]
    if check:
        check_roads_apart(roads)
    chords = [((a.x, a.z), (b.x, b.z)) for road in roads for a, b in zip(road.points[::8], road.points[8::8])]
    pads = [terrain_land.Pad(HUB, 0.0, 0.0, 0.0, 0.0, blend=400.0, rounding=JUMP_FIELD_PAD),
            terrain_land.Pad(((FREE_LOOP[0][0] + FREE_LOOP[2][0]) / 2, (FREE_LOOP[0][1] + FREE_LOOP[2][1]) / 2),
                             0.0, (FREE_LOOP[2][1] - FREE_LOOP[0][1]) / 2 + 40, (FREE_LOOP[2][0] - FREE_LOOP[0][0]) / 2 + 40,
                             0.0, blend=200.0)]
    for plan in plans:
        if plan["level"] not in JUMP_LEVELS:  # those start on the level jump field
            start = plan["road"].point_at(START_AHEAD)
            pads.append(terrain_land.Pad((start.x, start.z), start.heading(), START_PAD, terrain_roads.SHOULDER_HALF,
                                         None, blend=120.0))
    for plan in plans:
        place_hazards(plan, roads)
        level = plan["level"]
        if level in TRAFFIC_LEVELS:
            road = plan["road"]
            straights = []
            straight_from = 0.0
            for s0, s1, _, _ in road.bends + [(road.length, road.length, 0, 0)]:
                if s0 - straight_from > 2 * JUNCTION_BEND_CLEARANCE + 2 * TRAFFIC_HALF_ALONG:
                    a, b = road.point_at(straight_from), road.point_at(s0)
                    straights.append(((a.x, a.z), (b.x, b.z), a.heading()))
                straight_from = s1
            groups, side_roads, crossings, pad = level_traffic(level, "/OldLevels/Level%d" % level, straights, chords,
                                                               plan["hazards"], report)
            if pad is not None:
                pads.append(pad)
                plan["traffic"] = [groups, side_roads, crossings, pad]
    return plans, spokes, loop, roads, pads


def road_surface_under(road, x, z):
    """Height of `road`'s asphalt at (x, z), or None where (x, z) lies off it (beside it, or past
    either of its ends)."""
    p = min(road.points, key=lambda q: (q.x - x) ** 2 + (q.z - z) ** 2)
    dx, dz = x - p.x, z - p.z
    along = dx * p.tx + dz * p.tz
    lx, lz = p.left()
    lateral = dx * lx + dz * lz
    if abs(lateral) > terrain_roads.ROAD_HALF or not 0.0 <= p.s + along <= road.length:
        return None
    return p.h + p.bank * lateral


def check_start_poses(plans, land):
    """Every car stands at every start on its four wheels: each wheel over its route's asphalt, the
    asphalt within the wheels' reach of where the car rests, and no ground higher than the asphalt."""
    for plan in plans:
        road = plan["road"]
        p = road.point_at(START_AHEAD)
        f = Frame(p.x, p.z, p.heading())
        rest = p.h  # the start pose stands CAR_REST_HEIGHT over this
        for v in VEHICLES:
            track, base, _, _ = v.body.wheels
            for ahead, left in ((base, track), (base, -track), (-base, track), (-base, -track)):
                x, z = f.ground(ahead, left)
                y = road_surface_under(road, x, z)
                where = "career level %d: %s's wheel at (%.1f, %.1f)" % (plan["level"], v.name, x, z)
                if y is None:
                    raise SystemExit("make_gameplay.py: %s stands off the road" % where)
                if abs(y - rest) > WHEEL_REACH:
                    raise SystemExit("make_gameplay.py: %s stands %.2f m off the road's height there"
                                     % (where, rest - y))
                if land.ground_height(x, z) > y:
                    raise SystemExit("make_gameplay.py: %s meets ground over the road" % where)


SIGHT_EYE = 3.75     # metres over the road the chase camera looks from
SIGHT_BANNER = 8.0   # and the top of a gate's banner and posts
SIGHT_BEACON = 30.0  # and the lamp of the beacon beside a route's finish


def sight_stops(plan):
    """The start, the gates and the finish of a career route, as road points."""
    road = plan["road"]
    return [road.point_at(START_AHEAD)] + [road.point_at(s) for s in plan["gates"]] + [road.points[-1]]


def sight_targets(plan):
    """What a driver looks out for at each stop after the start: a gate's banner, and at the finish
    the beacon beside it."""
    return [SIGHT_BANNER] * len(plan["gates"]) + [SIGHT_BEACON]


def open_sight_lines(plan, land):
    """From the start and from every gate of a career route the next gate (the finish's beacon after
    the last) is in sight over the land: the land is lowered to a saddle where it hides one (the road itself
    runs through a cutting where its crest would: cut_crests)."""
    stops = sight_stops(plan)
    for a, b, target in zip(stops, stops[1:], sight_targets(plan)):
        land.open_sight(a, b, SIGHT_EYE, target)
        if not terrain_roads.sight_clear(a, b, land.ground_height, SIGHT_EYE, target):
            raise SystemExit("make_gameplay.py: career level %d: the gate %.0f m down the road cannot be seen from "
                             "the one at %.0f m: the road between hides it" % (plan["level"], b.s, a.s))


def check_roads_apart(roads):
    """Roads of different routes never meet: the land under each follows that road alone. A career
    route from a spoke's start shares its first stretch with the spoke."""
    gap = 2 * (terrain_roads.SHOULDER_HALF + terrain_roads.VERGE) + 30.0
    cell = 200.0
    buckets = {}
    for road in roads:
        for p in road.points[::2]:
            buckets.setdefault((int(p.x // cell), int(p.z // cell)), []).append(p)
    for road in roads:
        for p in road.points[::2]:
            ci, cj = int(p.x // cell), int(p.z // cell)
            for dj in (-1, 0, 1):
                for di in (-1, 0, 1):
                    for q in buckets.get((ci + di, cj + dj), ()):
                        if q.road is road:
                            continue
                        if math.hypot(p.x - q.x, p.z - q.z) >= gap:
                            continue
                        if shares_start(p, q):
                            continue
                        raise SystemExit("make_gameplay.py: %s at (%.0f, %.0f) runs within %.0f m of %s"
                                         % (road.name, p.x, p.z, gap, q.road.name))


def shares_start(p, q):
    names = {p.road.name, q.road.name}
    if p.road.group == q.road.group == "jump" and math.hypot(p.x - HUB[0], p.z - HUB[1]) < 300:
        return True  # the spokes meet at the hub
    for level in JUMP_LEVELS:
        if names == {"Route%d" % level, "Spoke%d" % level}:
            route = p if p.road.name.startswith("Route") else q
            return route.s < SPOKE_SHARED
    return False


def build(report, meshes):
    plans, spokes, loop, roads, pads = plan_levels(report)
    kinds = {road.name: road_theme(road)["terrain"] for road in roads}
    land = terrain_land.Land(roads, pads, lambda road: kinds[road.name],
                             lambda road: ground_of(road_theme(road)))
    for road in roads:
        terrain_roads.lay_profile(road, land.natural_height, land.pad_at)
    for plan in plans:
        terrain_roads.cut_crests(plan["road"], sight_stops(plan), land.pad_at, SIGHT_EYE, sight_targets(plan))
    land.shape()
    for plan in plans:
        open_sight_lines(plan, land)
    routes = []
    records = []
    for plan in plans:
        group, record = career_route(plan, land, roads, report)
        routes.append(group)
        records.append(record)
    jump_root = jump_field(spokes, roads, land, report)
    world = terrain(roads, land, meshes, report)

    check_start_poses(plans, land)
    spawns = []
    for plan in plans:
        p = plan["road"].point_at(START_AHEAD)
        spawns.append(obj("Spawn%d" % plan["level"], position=(p.x, p.h, p.z), rotation=(0, p.heading(), 0), children=[
            obj("StartPose", position=(0, CAR_REST_HEIGHT, 0)),
        ]))

    cars = [vehicle(i + 1, v) for i, v in enumerate(VEHICLES)]
    car_paths = ["/Cars/Car%d" % (i + 1) for i in range(len(VEHICLES))]
    x, z, h = FREE_DRIVE_START
    camera = obj("MainCamera", position=(x, 4, z - 8), rotation=(10, h, 0), components=[
        {"type": "Camera", "fieldOfView": 60, "farClip": 1500, "depth": 1},
        {"type": "DistanceCameraCulling", "layers": [{"distance": SCENERY_DRAW_DISTANCE, "layerIndex": SCENERY_LAYER}]},
        {"type": "SmoothFollowTandem", "vehicles": car_paths, "distance": 8.0, "height": 3.0},
        {"type": "AudioSource"},
        driving_feel.camera_shake(),
    ])
    run = obj("HudCamera", components=[
        {"type": "HudCameraScript",
         "pauseMenu": "/HUD/PauseMenu", "timeRemaning": "/HUD/TimeBg/Clock", "scoreshow": "/HUD/CoinBg/Score",
         "click": "click", "Loading": "/HUD/Loading", "loaderspawnobj": "/LevelSpawns", "Cars": car_paths,
         "levels": records, "controls": "/HUD/Controls", "counter": "/HUD/Counter",
         "GoText": "/HUD/Counter/GoText", "timebg": "/HUD/TimeBg", "coinbg": "/HUD/CoinBg", "info": "/HUD/Info",
         "jumplevels": "/JumpLevels", "oldlevels": "/OldLevels"},
        {"type": "AudioSource"},
    ], children=[
        # The end-point pointer hangs just over the car's roof, well under the
        # chase camera's line of sight, and turns to face the end point: a flat
        # arrow that reaches out ahead of its pivot, with a dark rim under it.
        obj("Pointer", position=(0, 1.8, 0), components=[{"type": "FollowTarget"}], children=[
            part("Shaft", "box", (0, 0, 0.6), (0.42, 0.1, 1.3), POINTER, emissive=0.7),
            part("Head", "box", (0, 0, 1.55), (0.95, 0.1, 0.95), POINTER, rotation=(0, 45, 0), emissive=0.7),
            part("ShaftRim", "box", (0, -0.06, 0.6), (0.56, 0.04, 1.42), POINTER_RIM),
            part("HeadRim", "box", (0, -0.06, 1.55), (1.1, 0.04, 1.1), POINTER_RIM, rotation=(0, 45, 0)),
        ]),
    ])
    # The level run sets everything up as the scene wakes, so it comes first; the advert manager it
    # asks for a banner is found wherever it stands.
    return {
        "scene": "GamePlay",
        "objects": [
            run,
            advert_manager(),
            world,
            obj("LevelSpawns", children=spawns),
            obj("OldLevels", children=routes),
            jump_root,
            # The timer-less drive's light: it counts only when no level's look is on.
            obj("WorldLook", components=[world_look()]),
            obj("Cars", children=cars),
            driving_feel.skid_marks(),
            camera,
            hud(),
            {"name": "Settings", "prefab": "settings_panel"},
            orvel_manager(),
        ],
    }


def main():
    # The meshes go beside the scene's content folder, or where --meshes says.
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--meshes", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content",
                                                         MESH_DIR))
    args, rest = parser.parse_known_args()
    sys.argv = sys.argv[:1] + rest
    meshes = {}
    status = generate(__doc__.splitlines()[0], "gameplay.json", lambda report: build(report, meshes),
                      check=vehicle_roster.check)
    write_meshes(meshes, args.meshes)
    return status


def write_meshes(meshes, folder):
    """Every mesh file into `folder`, and no others: files left from an older layout go."""
    os.makedirs(folder, exist_ok=True)
    for name in sorted(os.listdir(folder)):
        if name.endswith(".obj") and name not in meshes:
            os.remove(os.path.join(folder, name))
    for name, text in sorted(meshes.items()):
        path = os.path.join(folder, name)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as old:
                if old.read() == text:
                    continue
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    print("wrote %d meshes to %s" % (len(meshes), os.path.relpath(folder)))


if __name__ == "__main__":
    sys.exit(main())
