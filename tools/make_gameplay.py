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

import math
import random
import sys

import driving_feel
import level_themes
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

# The driving model behind the level times: a good, clean run on the HUD
# pedals (the test autopilot drives about like this). The clock lets a run
# TIME_MARGIN times slower than that through; a careless one, slower still,
# runs out of time.
CRUISE = 30.0             # m/s on the straights
ACCEL = 3.6               # m/s^2
BRAKE = 4.5               # m/s^2
TIME_MARGIN = 1.38
JUMP_TIME_MARGIN = 1.3     # the straight jump courses: the same share of time to spare takes less
AUTOPILOT_CRUISE = 32.0   # the test autopilot's speed on the straights (app/scenario/autodrive_step.cpp)
JUMP_SLOWDOWN = 1.05      # hits and table-tops cost a little on the jump courses

# Career level N: (clock at the start, or None for the clock of jump level N; legs as (drawn length,
# turn after it in degrees, + is left)). A leg grows to at most LEG_STRETCH times its drawn length
# to fill the clock; the last leg ends at the finish.
CAREER_ROUTES = {
    1: (35.0, [(600, 90), (600, -90), (600, -90), (500, 0)]),
    2: (45.0, [(600, -90), (700, 60), (600, 90), (600, 0)]),
    3: (120.0, [(700, 90), (800, -90), (700, -90), (800, 90), (700, 0)]),
    4: (50.0, [(600, -60), (700, 90), (600, 90), (700, -60), (600, 0)]),
    5: (60.0, [(500, 90), (600, -90), (500, 90), (600, -90), (500, 60), (500, 0)]),
    6: (None, [(500, 90), (700, -90), (600, -90), (600, 90), (600, 0)]),
    7: (None, [(500, -90), (700, 90), (600, 60), (700, -90), (600, 0)]),
    8: (None, [(450, 90), (600, 90), (600, -90), (500, -60), (600, 90), (500, 0)]),
    9: (None, [(450, -90), (600, -60), (600, 90), (500, 90), (600, -90), (500, 0)]),
    10: (None, [(400, 90), (500, -90), (600, -90), (500, 90), (600, 60), (500, -90), (500, 0)]),
}
CAREER_STARTS = {  # x, z, heading of spawn entries 1..5; 6..10 sit on the jump spokes
    1: (-3000.0, -2600.0, 0.0),
    2: (-1500.0, -2600.0, 0.0),
    3: (0.0, -3000.0, 0.0),
    4: (1500.0, -2600.0, 0.0),
    5: (3000.0, -2600.0, 0.0),
}
# Jump level N: its clock, shared with career level N.
JUMP_TIMES = {6: 70.0, 7: 75.0, 8: 80.0, 9: 85.0, 10: 90.0}
HUB = (0.0, 1200.0)
FINISH_RADIUS = 80.0      # jump finishes stand this far short of the hub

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
    """What the wheels feel on this ground: "asphalt", "dirt", "grass" or "sand"."""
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


def gate(name, point, heading, tag, color, active=True, width=GATE_WIDTH, depth=4.0):
    """A trigger gate across the road with two posts and a banner."""
    return obj(name, position=(point[0], 4.0, point[1]), rotation=(0, heading, 0), tag=tag, active=active,
               components=[box_collider((width, 8, depth), trigger=True)],
               children=[part("PostL", "cylinder", (width / 2, 0, 0), (0.8, 8, 0.8), color, emissive=0.3),
                         part("PostR", "cylinder", (-width / 2, 0, 0), (0.8, 8, 0.8), color, emissive=0.3),
                         part("Banner", "box", (0, 3.4, 0), (width + 1, 1.2, 0.4), color, emissive=0.5),
                         part("Line", "box", (0, -3.97, 0), (ROAD_WIDTH, 0.02, 1.5), LINE)])


def hazard(name, tag, centre, heading, length, width, color):
    """A volume that ends the run, drawn as a pond or a bed of spikes on the ground."""
    return obj(name, position=(centre[0], 1.5, centre[1]), rotation=(0, heading, 0), tag=tag,
               components=[box_collider((width, 3, length), trigger=True)],
               children=[part("Surface", "box", (0, -1.47, 0), (width, 0.04, length), color)])


def beacon(name, point, tag="EndPoint"):
    """The tall light the end-point pointer faces."""
    return obj(name, position=(point[0], 0, point[1]), tag=tag, children=[
        part("Pole", "cylinder", (0, 15, 0), (1.2, 30, 1.2), FINISH, emissive=0.6),
        part("Lamp", "sphere", (0, 31, 0), 4.0, (1, 0.95, 0.5, 1), emissive=1.0),
    ])


def arrow_marker(name, point, heading):
    """A pass-through marker on the road: chevrons that go when driven over."""
    return obj(name, position=(point[0], 1.5, point[1]), rotation=(0, heading, 0),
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

RUN_OFF_LENGTH = 18.0
LINE_CLEARANCE = 6.0      # metres between a sane driving line and any hazard
TURN_GRIP = 7.0           # m/s^2 of sideways grip the driving line is drawn with: a gentle driver's


def turning_line(vertex, heading, turn):
    """The path of a car that passes the gate at the bend's speed (a little over, to be safe) and then turns:
    an arc of radius v^2 / TURN_GRIP from the gate, then the next leg's heading."""
    speed = max(corner_speed(turn), AUTOPILOT_CRUISE - (AUTOPILOT_CRUISE - 12.0) * min(abs(turn), 150.0) / 90.0) * 1.1
    radius = speed * speed / TURN_GRIP
    side = 1.0 if turn > 0 else -1.0
    f = Frame(vertex[0], vertex[1], heading)
    pts = [vertex]
    steps = 12
    for k in range(1, steps + 1):
        a = math.radians(abs(turn)) * k / steps
        pts.append(f.ground(radius * math.sin(a), side * radius * (1 - math.cos(a))))
    end = pts[-1]
    g = Frame(end[0], end[1], heading + turn)
    pts.append(g.ground(150.0))
    return list(zip(pts[:-1], pts[1:]))


def run_off(vertex, heading, turn, line, segments):
    """Where the run-off trap of a bend goes: straight on beyond it, as near as the driving line and the
    roads allow, shifted to the outside of the bend if need be. None when it fits nowhere."""
    f = Frame(vertex[0], vertex[1], heading)
    outside = -1.0 if turn > 0 else 1.0
    for ahead in (30.0, 40.0, 55.0, 70.0):
        for width in (40.0, 28.0):
            for shift in (0.0, 6.0, 12.0):
                if shift >= width / 2 - 4:
                    continue  # it must still catch a car that runs straight on
                c = f.ground(ahead + RUN_OFF_LENGTH / 2, outside * shift)
                if all(rect_segment_clearance(c, heading, RUN_OFF_LENGTH, width, a, b) >= ROAD_CLEARANCE
                       for a, b in segments) and \
                        all(rect_segment_clearance(c, heading, RUN_OFF_LENGTH, width, a, b) >= LINE_CLEARANCE
                            for a, b in line):
                    return c, width
    return None


def career_legs(level):
    clock, legs = CAREER_ROUTES[level]
    if clock is None:
        clock = JUMP_TIMES[level]
    return clock, stretch_legs(legs, clock)


def polyline(start, legs):
    x, z, h = start
    points = [(x, z)]
    headings = []
    for length, turn in legs:
        fx, fz = forward(h)
        headings.append(h)
        x, z = x + fx * length, z + fz * length
        points.append((x, z))
        h = (h + turn) % 360.0
    return points, headings


def career_route(level, start, report):
    clock, legs = career_legs(level)
    points, headings = polyline(start, legs)
    checkpoints = len(legs) - 1
    segments = list(zip(points[:-1], points[1:]))
    path = "/OldLevels/Level%d" % level
    children = [gate("Start", points[0], headings[0], None, WHITE, depth=2.0)]
    for i, (a, b) in enumerate(segments):
        children.append(road("Road%d" % (i + 1), a, b, extra=ROAD_WIDTH / 2))
    # Arrows a third of the way down every leg.
    for i, (a, b) in enumerate(segments):
        p = (a[0] + (b[0] - a[0]) / 3, a[1] + (b[1] - a[1]) / 3)
        children.append(arrow_marker("Arrow%d" % (i + 1), p, headings[i]))
    # Checkpoints at the bends; only the first is shown when the level starts.
    for i in range(checkpoints):
        children.append(gate("CP%d" % (i + 1), points[i + 1], headings[i], "CheckPoint", GATE, active=(i == 0)))
    end = points[-1]
    children.append(obj("EndPoint", position=(end[0], 0, end[1]), rotation=(0, headings[-1], 0),
                        active=False, children=[gate("Finish", (0, 0), 0, "Finish", FINISH)]))
    children.append(beacon("EndBeacon", (end[0] + left_of(headings[-1])[0] * 20,
                                          end[1] + left_of(headings[-1])[1] * 20)))
    hazards = []
    hazard_rects = []  # (centre, heading, length, width) of each
    # Run-off beyond each bend: a driver who comes in too fast and runs straight
    # on ends up in it; one who takes the bend at a sane speed never meets it.
    turning_lines = []
    for i in range(checkpoints):
        turn = legs[i][1]
        v = points[i + 1]
        line = turning_line(v, headings[i], turn)
        turning_lines.append(line)
        tag, color, kind = (("GameOver", WATER, "Pond") if i % 2 == 0 else ("Fail", SPIKES, "Spikes"))
        placed = run_off(v, headings[i], turn, line, segments)
        if placed:
            c, width = placed
            hazards.append(hazard("%s%d" % (kind, len(hazards) + 1), tag, c, headings[i], RUN_OFF_LENGTH, width,
                                  color))
            hazard_rects.append((c, headings[i], RUN_OFF_LENGTH, width))
    # Ponds beside the long legs.
    for i, (a, b) in enumerate(segments):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        if length < 450:
            continue
        f = Frame(a[0], a[1], headings[i])
        side = 1 if i % 2 == 0 else -1
        c = f.ground(length * 0.55, side * (ROAD_WIDTH / 2 + 16 + 10))
        if all(rect_segment_clearance(c, headings[i], 70.0, 20.0, p, q) >= ROAD_CLEARANCE for p, q in segments) and \
                all(rect_segment_clearance(c, headings[i], 70.0, 20.0, p, q) >= LINE_CLEARANCE
                    for line in turning_lines for p, q in line):
            tag, color, kind = ("GameOver", WATER, "Pond") if i % 2 else ("Fail", SPIKES, "Spikes")
            hazards.append(hazard("%s%d" % (kind, len(hazards) + 1), tag, c, headings[i], 70.0, 20.0, color))
            hazard_rects.append((c, headings[i], 70.0, 20.0))
    children.extend(hazards)
    keep_out = [(h["position"][0], h["position"][2], 28.0) for h in hazards]
    keep_out += [(p[0], p[1], 16.0) for p in points]  # the gates at the bends, the start and the finish
    # Props are solid: none stands on the line a car takes out of a bend, wide of the road as it may be.
    keep_out += [(p[0], p[1], 16.0) for line in turning_lines for p, _ in line]
    side_roads = []
    if level in TRAFFIC_LEVELS:
        groups, side_roads, crossings = level_traffic(level, path, points, headings, hazard_rects, report)
        children.extend(groups)
        keep_out += [(c[0], c[1], TRAFFIC_ROAD_WIDTH) for c in crossings]
    children.append(roadside(segments, segments + side_roads + FREE_LOOP_SEGMENTS, keep_out,
                             random.Random(500 + level)))
    record = {
        "levelno": "Level %d" % level,
        "startPoint": path + "/Start",
        "checkPoints": [path + "/CP%d" % (i + 1) for i in range(checkpoints)],
        "EndPoint": path + "/EndPoint",
        "levelTime": r(clock),
    }
    length = sum(l for l, _ in legs)
    report.append("career %2d: %d checkpoints, %5.0f m (first leg %4.0f m), clock %3.0f s (+%3.0f), "
                  "model run %5.1f s leaves %4.1f s, %2d hazards"
                  % (level, checkpoints, length, legs[0][0], clock, CHECKPOINT_BONUS * checkpoints,
                     arrival_times(legs)[-1] + COUNTDOWN, spare_seconds(legs, clock), len(hazards)))
    theme = level_themes.CAREER_THEMES[level]
    children.append(level_look(theme))
    group = dress(obj("Level%d" % level, active=False, children=children), theme)
    return group, record, segments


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


def junction_safe(centre, heading, legs, leg_index, hazard_rects, loop_sides):
    """Whether a loop across leg `leg_index` at `centre` keeps its junctions clear of crash and fail volumes
    and bends, and its roads clear of every hazard and of the other legs."""
    f = Frame(centre[0], centre[1], heading)
    crossings = [f.ground(-TRAFFIC_HALF_ALONG), f.ground(TRAFFIC_HALF_ALONG)]
    a, b = legs[leg_index]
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
        for i, (u, v) in enumerate(legs):
            if i == leg_index:
                continue
            if min(point_segment_distance(x, u, v) for x in (p, q)) < ROAD_WIDTH + TRAFFIC_ROAD_WIDTH or \
                    segments_cross(p, q, u, v):
                return False
    return True


def segments_cross(p, q, u, v):
    def side(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    return side(p, q, u) * side(p, q, v) < 0 and side(u, v, p) * side(u, v, q) < 0


def level_traffic(level, path, points, headings, hazard_rects, report):
    """The traffic of career level `level`: a loop across its route and, on CONVOY_LEVEL, the convoy.
    Returns the groups, their road segments (for the scenery to keep off) and the junctions."""
    legs = list(zip(points[:-1], points[1:]))
    order = sorted(range(len(legs)), key=lambda i: -math.hypot(legs[i][1][0] - legs[i][0][0],
                                                               legs[i][1][1] - legs[i][0][1]))
    for i in order:
        a, b = legs[i]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        for fraction in JUNCTION_FRACTIONS + LEVEL_JUNCTION_FRACTIONS.get(level, ()):
            f = Frame(a[0], a[1], headings[i])
            centre = f.ground(length * fraction)
            g = Frame(centre[0], centre[1], headings[i])
            corners = [g.ground(-TRAFFIC_HALF_ALONG, -TRAFFIC_HALF_ACROSS), g.ground(-TRAFFIC_HALF_ALONG, TRAFFIC_HALF_ACROSS),
                       g.ground(TRAFFIC_HALF_ALONG, TRAFFIC_HALF_ACROSS), g.ground(TRAFFIC_HALF_ALONG, -TRAFFIC_HALF_ACROSS)]
            sides = list(zip(corners, corners[1:] + corners[:1]))
            if not junction_safe(centre, headings[i], legs, i, hazard_rects, sides):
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
                convoy, convoy_sides = level_convoy(path, g, legs, i, hazard_rects)
                groups.append(convoy)
                side_roads += convoy_sides
                note = ", a convoy of 3 trucks at a barrier"
            report.append("traffic %2d: junction %4.0f m down leg %d of %4.0f m, %d vehicles%s"
                          % (level, length * fraction, i + 1, length, len(vehicles), note))
            return groups, side_roads, crossings
    if level in TRAFFIC_IF_ROOM:
        report.append("traffic %2d: no leg where traffic can cross clear of its hazards: none" % level)
        return [], [], []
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
            raise SystemExit("make_gameplay.py: the convoy's loop meets a hazard or a road")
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


def table_top(name, f, ahead, height):
    """A ramp up, a flat top and a ramp down across the whole road."""
    ramp = 11.0
    top = 12.0
    width = ROAD_WIDTH + 10  # wider than the road: a car knocked sideways still lands on it
    h = f.heading
    return [
        obj(name + "Up", position=f.at(ahead + ramp / 2, 0, height / 2), rotation=(0, h, 0), tag=CONCRETE,
            scale=(width, height, ramp),
            components=[mesh("ramp", (0.75, 0.6, 0.35, 1), shadow=True), {"type": "MeshCollider", "mesh": "ramp"},
                        surface("dirt")]),
        obj(name + "Top", position=f.at(ahead + ramp + top / 2, 0, height / 2), rotation=(0, h, 0), tag=CONCRETE,
            scale=(width, height, top), components=[mesh("box", (0.7, 0.55, 0.3, 1)), box_collider(),
                                                     surface("dirt")]),
        obj(name + "Down", position=f.at(ahead + ramp * 1.5 + top, 0, height / 2), rotation=(0, h + 180, 0),
            tag=CONCRETE,
            scale=(width, height, ramp),
            components=[mesh("ramp", (0.75, 0.6, 0.35, 1), shadow=True), {"type": "MeshCollider", "mesh": "ramp"},
                        surface("dirt")]),
    ]


def target_board(name, pos, heading):
    return obj(name, position=pos, rotation=(0, heading, 0), tag="target",
               components=[rigidbody(8), box_collider((1.8, 1.8, 0.3))],
               children=[part("Face", "cylinder", (0, 0, 0), (1.8, 0.3, 1.8), WHITE, rotation=(90, 0, 0)),
                         part("Ring", "cylinder", (0, 0, 0.03), (1.1, 0.3, 1.1), (0.9, 0.1, 0.1, 1),
                                rotation=(90, 0, 0)),
                         part("Bull", "cylinder", (0, 0, 0.06), (0.4, 0.3, 0.4), WHITE, rotation=(90, 0, 0))])


def jump_course(level, report):
    x, z, h = spoke_start(level)
    f = Frame(x, z, h)
    length = jump_length(level)
    k = level - 5
    objs = [road("Road", f.ground(-10), f.ground(length + 40))]

    def at(fraction):
        return 60.0 + (length - 130.0) * fraction

    # Balls: held until hit, then thrown off and gone four seconds later.
    colors = [(1, 0.2, 0.2, 1), (0.2, 0.5, 1, 1), (1, 0.85, 0.1, 1)]
    for i, lat in enumerate((-2.5, 0.0, 2.5)):
        objs.append(prop("Ball%d" % (i + 1), "ball", f.at(at(0.03) + 6 * i, lat, 0.7), h, "sphere", 1.4, colors[i],
                         3, sphere_collider(0.5), kinematic=True, reach=sphere_collider(1.1, trigger=True)))
    objs.extend(table_top("JumpA", f, at(0.14), 1.6))
    # Loose solid props keep out of the middle lane: a car that runs over a
    # toppled one is thrown about, and a clean line down the middle should
    # stay clean. A player steers into them for the points.
    # Footballs in front of a goal; the goal mouth lets any football rolling in fly free.
    for i, lat in enumerate((-4.5, -2.8, 2.8, 4.5)):
        objs.append(prop("Football%d" % (i + 1), "football", f.at(at(0.28) + (i % 2) * 3, lat, 0.4), h, "sphere",
                         0.8, WHITE, 0.5, sphere_collider(0.5), kinematic=True,
                         reach=sphere_collider(1.6, trigger=True)))
    objs.append(obj("Goal", position=f.at(at(0.28) + 24, 0, 1.5), rotation=(0, h, 0),
                    components=[box_collider((12, 3, 2), trigger=True), {"type": "items"}],
                    children=[part("PostL", "cylinder", (6.5, 0, 0), (0.3, 3.0, 0.3), WHITE),
                              part("PostR", "cylinder", (-6.5, 0, 0), (0.3, 3.0, 0.3), WHITE),
                              part("Bar", "box", (0, 1.5, 0), (13.3, 0.3, 0.3), WHITE)]))
    # A card across the road brings the house of cards behind it down.
    card = at(0.4)
    objs.append(obj("Card", position=f.at(card, 0, 2.0), rotation=(0, h, 0), tag="card",
                    components=[box_collider((ROAD_WIDTH, 4, 1.5), trigger=True)],
                    children=[part("Sign", "box", (8.5, 1.0, 0), (1.2, 1.8, 0.1), (0.9, 0.1, 0.2, 1)),
                              part("Pole", "cylinder", (8.5, -1.0, 0), (0.15, 2.2, 0.15), (0.6, 0.6, 0.6, 1))]))
    for i in range(5):
        objs.append(prop("Cards%d" % (i + 1), "cards", f.at(card + 14 + (i % 2) * 1.5, -4.0 + 2.0 * i, 0.95), h,
                         "box", (1.2, 1.8, 0.1), WHITE if i % 2 else (0.9, 0.1, 0.2, 1), 1.0, box_collider(),
                         kinematic=True, reach=box_collider((1.6, 1.2, 8.0), trigger=True)))
    # Bottles stood up like skittles, a group on either side.
    for i in range(6):
        side = 1 if i < 3 else -1
        spot = f.at(at(0.5) + (i % 3) * 1.2, side * (3.2 + (i % 3) * 0.6), 0.6)
        objs.append(prop("Bottle%d" % (i + 1), "bottle", spot, h, "capsule", (0.4, 1.2, 0.4), (0.3, 0.8, 0.4, 1), 1.5,
                         capsule_collider(0.5, 1.0)))
    objs.extend(table_top("JumpB", f, at(0.58), 1.8))
    # Crates stacked on either side.
    n = 0
    for side in (1, -1):
        for layer, count in enumerate((2, 1)):
            for i in range(count):
                n += 1
                lat = side * (4.2 + (i - (count - 1) / 2) * 1.3)
                objs.append(prop("Box%d" % n, "box", f.at(at(0.72), lat, 0.6 + layer * 1.2), h,
                                 "box", 1.2, (0.65, 0.45, 0.2, 1), 12, box_collider()))
    # Targets: knocked away and replaced by the hit template where they stood.
    for i, lat in enumerate((-3.6, 3.6)):
        objs.append(target_board("Target%d" % (i + 1), f.at(at(0.8) + 4 * i, lat, 1.0), h))
    # Pipes lying at the road's edges.
    for i, lat in enumerate((-4.6, 4.6)):
        objs.append(prop("Pipe%d" % (i + 1), "pipe", f.at(at(0.86) + 3 * i, lat, 0.45), h, "cylinder",
                         (0.8, 2.0, 0.8), (0.55, 0.58, 0.62, 1), 25, capsule_collider(0.5, 1.0),
                         rotation=(0, h + 90, 90)))
    # Cones ("vlc").
    for i in range(4):
        spot = f.at(at(0.92) + (i % 2), (1 if i < 2 else -1) * (3.0 + (i % 2) * 1.4), 0.4)
        objs.append(prop("Cone%d" % (i + 1), "vlc", spot, h, "capsule", (0.5, 0.8, 0.5), (1, 0.45, 0.05, 1), 2,
                         capsule_collider(0.5, 1.0)))
    # This course's balloon marker shows balloon k over the hub.
    marker = "c%db%d" % (k, k)
    objs.append(obj(marker, position=f.at(at(0.97), 0, 2.5), rotation=(0, h, 0), tag="ballon",
                    components=[box_collider((ROAD_WIDTH, 5, 2), trigger=True)],
                    children=[part("Arch", "torus", (0, 1.0, 0), (15, 15, 1.5), (0.9, 0.3, 0.8, 1),
                                 rotation=(90, 0, 0), emissive=0.3)]))
    # Beside the course: a pond (a crash) and a bed of spikes (a fail).
    objs.append(hazard("Pond", "GameOver", f.ground(at(0.35), 30), h, 40, 18, WATER))
    objs.append(hazard("Spikes", "Fail", f.ground(at(0.65), -30), h, 40, 18, SPIKES))
    objs.append(gate("Finish", f.ground(length), h, "Finish", FINISH))
    report.append("jump   %2d: %5.0f m, clock %3.0f s" % (level, length, JUMP_TIMES[level]))
    segment = (f.ground(-10), f.ground(length + 40))
    keep_out = [(o["position"][0], o["position"][2], 26.0) for o in objs if o.get("tag") in ("GameOver", "Fail")]
    keep_out.append((HUB[0], HUB[1], FINISH_RADIUS + 10))
    objs.append(roadside([(f.ground(0), f.ground(length))], [segment] + FREE_LOOP_SEGMENTS, keep_out, random.Random(700 + level),
                         marker_side=ROAD_WIDTH / 2 + 3.5, tree_side=(17.0, 22.0)))
    theme = level_themes.JUMP_THEMES[level]
    objs.append(level_look(theme, level))
    return dress(obj("Course%d" % level, children=objs), theme), segment


def jump_field(report):
    courses = []
    segments = []
    for level in JUMP_LEVELS:
        course, segment = jump_course(level, report)
        courses.append(course)
        segments.append(segment)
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
        beacon("HubBeacon", HUB),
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
    return obj("JumpLevels", children=children), segments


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


def marker_post(name, x, z, heading):
    """A post at the road's edge: solid, like the trees, so a car that runs wide knocks into it."""
    return solid(part(name, "box", (x, 0.5, z), (0.2, 1.0, 0.2), MARKER_RED, rotation=(0, heading, 0), emissive=0.3,
                      layer=SCENERY_LAYER), box_collider())


def clear_of(p, roads, distance):
    return all(point_segment_distance(p, a, b) >= distance for a, b in roads)


def roadside(legs, roads, keep_out, rng, marker_side=ROAD_WIDTH / 2 + 2.0, tree_side=(15.0, 20.0)):
    """Scenery along `legs` (pairs of ground points), keeping off every road in `roads` and out of the
    circles in `keep_out` ((x, z, radius): hazards, gates and the like)."""

    def free(p, road_gap):
        return clear_of(p, roads, road_gap) and all(math.hypot(p[0] - x, p[1] - z) >= rad for x, z, rad in keep_out)

    out = []
    for a, b in legs:
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        h = heading_of(b[0] - a[0], b[1] - a[1])
        f = Frame(a[0], a[1], h)
        d = 40.0
        while d < length - 30.0:
            for side in (1, -1):
                p = f.ground(d, side * marker_side)
                if free(p, marker_side - 0.5):
                    out.append(marker_post("Marker%d" % (len(out) + 1), p[0], p[1], h))
            d += MARKER_SPACING
        d = 50.0 + rng.uniform(0, 20)
        while d < length - 40.0:
            side = rng.choice((1, -1))
            p = f.ground(d, side * rng.uniform(*tree_side))
            if free(p, tree_side[0] - 1.0):
                out.append(pine("Pine%d" % (len(out) + 1), p[0], p[1], rng.uniform(0.9, 1.4)))
            if rng.random() < 0.35:
                q = f.ground(d + 20, -side * rng.uniform(tree_side[0], tree_side[1] + 4))
                if free(q, tree_side[0] - 1.0):
                    s = rng.uniform(1.0, 2.2)
                    out.append(solid(part("Rock%d" % (len(out) + 1), "sphere", (q[0], 0.25 * s, q[1]),
                                          (1.6 * s, 1.0 * s, 1.3 * s), ROCK, rotation=(0, rng.uniform(0, 180), 0),
                                          layer=SCENERY_LAYER), box_collider((0.8, 1.0, 0.8))))
            d += TREE_SPACING * rng.uniform(0.8, 1.2)
    # Low hills a few hundred metres off, beside the middle of every other leg.
    for i, (a, b) in enumerate(legs):
        if i % 2:
            continue
        h = heading_of(b[0] - a[0], b[1] - a[1])
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        f = Frame(a[0], a[1], h)
        for side in (1, -1):
            p = f.ground(length * 0.5, side * rng.uniform(320, 450))
            if clear_of(p, roads, 260.0):
                w = rng.uniform(180, 260)
                out.append(part("Hill%d" % (len(out) + 1), "sphere", (p[0], -8, p[1]), (w, rng.uniform(45, 70), w * 0.7),
                                  HILL, rotation=(0, h + rng.uniform(-30, 30), 0)))
    return obj("Scenery", children=out)


# --- terrain and scenery ---------------------------------------------------

def terrain(all_segments):
    xs = [p[0] for s in all_segments for p in s]
    zs = [p[1] for s in all_segments for p in s]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    size = max(max(xs) - min(xs), max(zs) - min(zs)) + 2000.0
    half = size / 2
    # The ground is drawn as one slab but collides as flat mesh planes: the
    # wheels' rays are exact on triangles, also where two planes meet, while
    # huge boxes are split into tiles whose seams could drop a wheel.
    tiles = int(math.ceil(size / GROUND_TILE))
    size = tiles * GROUND_TILE
    half = size / 2
    x0, z0 = cx - half + GROUND_TILE / 2, cz - half + GROUND_TILE / 2
    children = [
        # Drawn by the level's look: its own ground colours and picture.
        obj("Ground", position=(cx, -0.5, cz), scale=(size, 1, size), tag=CONCRETE),
        obj("GroundTiles", children=[
            obj("Tile%d_%d" % (i, j), position=(x0 + i * GROUND_TILE, 0.0, z0 + j * GROUND_TILE), tag=CONCRETE,
                scale=(GROUND_TILE, 1, GROUND_TILE), components=[{"type": "MeshCollider", "mesh": "plane"},
                                                                 surface("grass")])
            for i in range(tiles) for j in range(tiles)]),
    ]
    # Walls at the edge of the world keep the timer-less drive on the map.
    walls = []
    for side, (dx, dz, along_x) in enumerate(((0, half, True), (0, -half, True), (-half, 0, False), (half, 0, False))):
        for i in range(tiles):
            offset = -half + GROUND_TILE * (i + 0.5)
            x = cx + (offset if along_x else dx)
            z = cz + (dz if along_x else offset)
            walls.append(obj("Wall%d_%d" % (side + 1, i + 1), position=(x, 3, z),
                             scale=(GROUND_TILE, 6, 4) if along_x else (4, 6, GROUND_TILE),
                             components=[mesh("box", (0.45, 0.42, 0.38, 1)), box_collider()]))
    children.append(obj("Walls", children=walls))
    children.append(crash_wall(all_segments))
    loop = []
    for i, a in enumerate(FREE_LOOP):
        b = FREE_LOOP[(i + 1) % len(FREE_LOOP)]
        loop.append(road("Loop%d" % (i + 1), a, b, extra=ROAD_WIDTH / 2))
    children.append(obj("FreeRoads", children=loop))
    # Trees, well clear of every road; their trunks are solid.
    rng = random.Random(1207)
    trees = []
    loop_segments = [(FREE_LOOP[i], FREE_LOOP[(i + 1) % len(FREE_LOOP)]) for i in range(len(FREE_LOOP))]
    roads = all_segments + loop_segments
    tries = 0
    while len(trees) < 160 and tries < 20000:
        tries += 1
        p = (rng.uniform(min(xs) - 400, max(xs) + 400), rng.uniform(min(zs) - 400, max(zs) + 400))
        if any(point_segment_distance(p, a, b) < 30.0 for a, b in roads):
            continue
        if math.hypot(p[0] - HUB[0], p[1] - HUB[1]) < FINISH_RADIUS + 40:
            continue
        s = rng.uniform(0.8, 1.6)
        trees.append(obj("Tree%d" % (len(trees) + 1), position=(p[0], 0, p[1]), scale=s, children=[
            part("Trunk", "cylinder", (0, 1.5, 0), (0.6, 3.0, 0.6), (0.45, 0.3, 0.18, 1)),
            # Drawn at any distance, but solid like the roadside props.
            obj("Solid", [capsule_collider(0.35, 3.0)], layer=SCENERY_LAYER, position=(0, 1.5, 0)),
            part("Crown", "sphere", (0, 4.5, 0), (3.6, 4.2, 3.6), (0.18, 0.45, 0.2, 1), shadow=True),
        ]))
    children.append(obj("Trees", children=trees))
    return obj("Terrain", children=children)


CRASH_WALL = (12.5, -1040.0, 40.0)  # x, z of its middle and its width: across the timer-less drive's start
CRASH_WALL_CLEARANCE = 40.0        # metres from it to any road


def crash_wall(all_segments):
    """A concrete wall a little way ahead of where the timer-less drive starts, for a player to try the
    car's dents on. It is not concrete to a crash (only what a car drives over is)."""
    x, z, width = CRASH_WALL
    ends = ((x - width / 2, z), (x + width / 2, z))
    if any(min(point_segment_distance(p, a, b) for p in ends + ((x, z),)) < CRASH_WALL_CLEARANCE
           for a, b in all_segments):
        raise SystemExit("make_gameplay.py: the crash wall stands too near a road")
    stripes = [part("Stripe%d" % (i + 1), "box", (-width / 2 + 2.0 + 4.0 * i, 0.2, -0.76), (2.0, 0.6, 0.02),
                    BARRIER_RED if i % 2 else WHITE, emissive=0.15) for i in range(int(width / 4.0))]
    return obj("CrashWall", position=(x, 1.0, z), components=[box_collider((width, 2.0, 1.5))],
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
    return scene_look(theme["look"], night=theme["night"], ground_texture=level_themes.surface_texture(theme["surface"]))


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

def build(report):
    starts = dict(CAREER_STARTS)
    for level in JUMP_LEVELS:
        starts[level] = spoke_start(level)
    routes = []
    records = []
    segments = []
    for level in range(1, LEVEL_COUNT + 1):
        group, record, segs = career_route(level, starts[level], report)
        routes.append(group)
        records.append(record)
        segments.extend(segs)
    jump_root, jump_segments = jump_field(report)
    segments.extend(jump_segments)

    spawns = []
    for level in range(1, LEVEL_COUNT + 1):
        x, z, h = starts[level]
        spawns.append(obj("Spawn%d" % level, position=(x, 0, z), rotation=(0, h, 0), children=[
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
            dress(terrain(segments), level_themes.FREE_DRIVE_THEME),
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
    return generate(__doc__.splitlines()[0], "gameplay.json", build, check=vehicle_roster.check)


if __name__ == "__main__":
    sys.exit(main())
