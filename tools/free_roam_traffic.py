"""Computer-driven traffic on the free-roam roads, for make_free_mode.py.

Traffic keeps to the right, one lane each way, and no loop ever crosses
another's lane, so cars of different loops never meet:
- Four corner loops, one in each quarter of the road loop, driven with the
  quarter on their right: in along a cross road, a quarter of the way round the
  roundabout, out along the next cross road and back round the loop's corner.
  Every turn is a right turn, from the inner lane into the inner lane.
- The outer loop: the road loop's outer lane, the other way round.
- The hill loop: up the hill road, over the summit, down to the run-out,
  round and back, turning again short of the loop.
In a loop every car drives at the same pace from evenly spread starts, so they
keep their distance; trucks carry the tag "Truck", so a car that comes up
behind one brakes.

A waypoint stands in the middle of its lane at the road's height wherever the
lane turns or its slope changes (every few metres round the hill's rounded foot
and crest), and a "signal" volume just beyond each one moves a car on to the
next as it gets there. Cars aim at their waypoints in three dimensions, so
they climb with the road.
"""

import math

from make_gameplay import TRAFFIC_CARS, TRAFFIC_TRUCKS, forward, heading_of, left_of, traffic_vehicle
from scene_kit import obj, vec

LANE = 3.5                 # a lane's middle from the road's centre line
CORNER_RADIUS = 5.0        # the lane's line round a right turn at a corner or a T-junction
OUTER_RADIUS = 5.0         # and round the outer lane's left turns at the loop's corners
RING_ENTRY_RADIUS = 10.0   # the bends onto and off the roundabout
U_TURN_RADIUS = LANE       # the hill loop turns from one lane into the other
ARC_STEP = math.radians(30.0)  # waypoints round a bend at most this far apart
# A car's nose reaches the signal beyond a waypoint about a metre before the car is there (a little sooner
# for the longer bodies), so it turns for the next just in time and never passes one.
SIGNAL_NEAR = 0.9          # the signal's near face beyond its waypoint, along the way in
SIGNAL_SIZE = (2.4, 3.0, 1.0)  # across the lane, high, along it
MIN_APART = 5.0            # metres between the lanes of two loops, everywhere
SPAWN_CLEAR = 6.0          # a car starts this far from any waypoint, clear of the signals

CORNER_LOOP_CARS = 3
OUTER_LOOP_CARS = 8
HILL_LOOP_CARS = 4


def right_of(heading):
    lx, lz = left_of(heading)
    return (-lx, -lz)


def arc(centre, radius, a0, a1):
    """Points on a circle round `centre` from angle a0 to a1 (radians, x = cos, z = sin), ends included."""
    steps = max(1, int(math.ceil(abs(a1 - a0) / ARC_STEP - 1e-9)))
    return [(centre[0] + radius * math.cos(a0 + (a1 - a0) * i / steps),
             centre[1] + radius * math.sin(a0 + (a1 - a0) * i / steps)) for i in range(steps + 1)]


def angle_of(v):
    return math.atan2(v[1], v[0])


def fillet(before, corner, after, radius):
    """The points of a bend of `radius` that rounds the corner between the lines before -> corner -> after."""
    d1 = _unit((corner[0] - before[0], corner[1] - before[1]))
    d2 = _unit((after[0] - corner[0], after[1] - corner[1]))
    turn = math.atan2(d1[0] * d2[1] - d1[1] * d2[0], d1[0] * d2[0] + d1[1] * d2[1])
    if abs(turn) < 1e-6:
        return [corner]
    back = radius * math.tan(abs(turn) / 2)
    start = (corner[0] - d1[0] * back, corner[1] - d1[1] * back)
    # The centre lies square to the way in, on the side the road turns to.
    side = 1.0 if turn > 0 else -1.0
    centre = (start[0] - d1[1] * radius * side, start[1] + d1[0] * radius * side)
    a0 = angle_of((start[0] - centre[0], start[1] - centre[1]))
    return arc(centre, radius, a0, a0 + turn)


def _unit(v):
    n = math.hypot(v[0], v[1])
    return (v[0] / n, v[1] / n)


def rounded(corners, radii):
    """A closed lane line through `corners` (in driving order), each rounded with its radius."""
    out = []
    for i, c in enumerate(corners):
        out += fillet(corners[i - 1], c, corners[(i + 1) % len(corners)], radii[i])
    return out


# --- the loops -------------------------------------------------------------

def corner_loop(inbound, reach_in, reach_out, ring_radius):
    """The corner loop that comes in towards the roundabout along the cross road it drives at heading
    `inbound`, `reach_in` metres long from the road loop, and goes out along the one to its right,
    `reach_out` metres long. Worked out in the frame of the way in (+y towards the roundabout, +x to the
    right), then turned into the world's."""
    fwd, right = forward(inbound), right_of(inbound)

    def world(p):
        return (p[0] * right[0] + p[1] * fwd[0], p[0] * right[1] + p[1] * fwd[1])

    lane_ring = ring_radius + LANE  # the roundabout's outer lane, the island on the left
    # Onto the ring: a right-hand bend from the lane (x = LANE) that meets the ring's lane from outside.
    rho = RING_ENTRY_RADIUS
    cy = -math.sqrt((lane_ring + rho) ** 2 - (LANE + rho) ** 2)
    entry_centre = (LANE + rho, cy)
    touch = (entry_centre[0] * lane_ring / (lane_ring + rho), entry_centre[1] * lane_ring / (lane_ring + rho))
    entry = arc(entry_centre, rho, math.pi, angle_of((touch[0] - entry_centre[0], touch[1] - entry_centre[1])))
    # Off it, the mirror image across the line x = -y.
    exit_ = [(-y, -x) for x, y in reversed(entry)]
    ring = arc((0.0, 0.0), lane_ring, angle_of(touch), angle_of(exit_[0]))
    # Round the road loop: out to its side, along it to the corner, back to the cross road.
    far_x, far_y = reach_out - LANE, -reach_in + LANE
    out_bend = fillet(exit_[-1], (far_x, -LANE), (far_x, far_y), CORNER_RADIUS)
    corner_bend = fillet((far_x, -LANE), (far_x, far_y), (LANE, far_y), CORNER_RADIUS)
    in_bend = fillet((far_x, far_y), (LANE, far_y), entry[0], CORNER_RADIUS)
    line = entry + ring[1:-1] + exit_ + out_bend + corner_bend + in_bend
    return [world(p) for p in line]


def outer_loop(loop_x, loop_z):
    """The road loop's outer lane, driven with the outside on the right: left turns at the corners."""
    x, z = loop_x + LANE, loop_z + LANE
    corners = [(x, -z), (-x, -z), (-x, z), (x, z)]
    # Driving order with the outside on the right.
    h = heading_of(corners[1][0] - corners[0][0], corners[1][1] - corners[0][1])
    r = right_of(h)
    if r[1] * (-z) < 0:  # the right of the first side points inwards: drive the other way
        corners = list(reversed(corners))
    return rounded(corners, [OUTER_RADIUS] * 4)


def hill_loop(foot, turn_near, turn_far, joints):
    """Up the hill road (heading east from `foot`) in its right lane, round at `turn_far` metres along it,
    back in the other lane and round again at `turn_near`. Returns (ahead, lane line point) pairs."""
    f_heading = 90.0
    fwd, right = forward(f_heading), right_of(f_heading)

    def at(ahead, to_right):
        return (foot[0] + fwd[0] * ahead + right[0] * to_right, foot[1] + fwd[1] * ahead + right[1] * to_right)

    out = []
    for a in [turn_near] + [j for j in joints if turn_near < j < turn_far]:
        out.append((a, at(a, LANE)))
    for i in range(int(round(math.pi / ARC_STEP)) + 1):
        phi = math.pi * i / round(math.pi / ARC_STEP)
        a = turn_far + U_TURN_RADIUS * math.sin(phi)
        out.append((a, at(a, LANE * math.cos(phi))))
    for a in reversed([j for j in joints if turn_near < j < turn_far]):
        out.append((a, at(a, -LANE)))
    for i in range(int(round(math.pi / ARC_STEP)) + 1):
        phi = math.pi * i / round(math.pi / ARC_STEP)
        a = turn_near - U_TURN_RADIUS * math.sin(phi)
        out.append((a, at(a, -LANE * math.cos(phi))))
    return out[:-1]  # the last point is the first


# --- content ---------------------------------------------------------------

def dedupe(points):
    """Drops points that repeat the one before (where two bends meet)."""
    out = []
    for p in points:
        if not out or math.dist(p, out[-1]) > 0.05:
            out.append(p)
    if len(out) > 1 and math.dist(out[0], out[-1]) <= 0.05:
        out.pop()
    return out


def loop_group(name, root, points, fleet, start_at):
    """A traffic loop: its waypoints (x, y, z in driving order), a signal beyond each, and `fleet`
    ((kind, paint, truck)) spread evenly round it, each starting clear of every signal."""
    path = "%s/%s" % (root, name)
    n = len(points)
    waypoints = obj("Waypoints", children=[obj("WP%d" % (i + 1), position=p) for i, p in enumerate(points)])
    signals = []
    for i, p in enumerate(points):
        q = points[i - 1]
        d = _unit((p[0] - q[0], p[2] - q[2]))
        ahead = SIGNAL_NEAR + SIGNAL_SIZE[2] / 2
        signals.append(obj("Signal%d" % (i + 1), tag="signal",
                           position=(p[0] + d[0] * ahead, p[1] + SIGNAL_SIZE[1] / 2, p[2] + d[1] * ahead),
                           rotation=(0, heading_of(*d), 0),
                           components=[{"type": "BoxCollider", "isTrigger": True, "size": vec(*SIGNAL_SIZE)}]))
    sides = [(points[i], points[(i + 1) % n]) for i in range(n)]
    lengths = [math.dist(a, b) for a, b in sides]
    perimeter = sum(lengths)
    paths = ["%s/Waypoints/WP%d" % (path, i + 1) for i in range(n)]
    cars = []
    for k, (kind, paint, truck) in enumerate(fleet):
        s = (start_at + perimeter * k / len(fleet)) % perimeter
        side, along = place(lengths, s)
        a, b = sides[side]
        t = along / lengths[side]
        position = tuple(a[j] + (b[j] - a[j]) * t for j in range(3))
        run = math.hypot(b[0] - a[0], b[2] - a[2])
        heading = heading_of(b[0] - a[0], b[2] - a[2])
        ahead = (side + 1) % n
        car = traffic_vehicle(("Truck%d" if truck else "Car%d") % (k + 1), kind, paint, truck,
                              (position[0], position[2]), heading, paths[ahead:] + paths[:ahead])
        # Up or down the slope it stands on.
        car["position"] = vec(*position)
        car["rotation"] = vec(-math.degrees(math.atan2(b[1] - a[1], run)), heading, 0)
        cars.append(car)
    return obj(name, children=[waypoints, obj("Signals", children=signals)] + cars)


def place(lengths, s):
    """The side and the distance along it of the first spot at or past `s` round the loop that is
    SPAWN_CLEAR from both ends of its side."""
    total = sum(lengths)
    for _ in range(int(total) + 2):
        side, along = 0, s % total
        while along > lengths[side]:
            along -= lengths[side]
            side += 1
        if SPAWN_CLEAR <= along <= lengths[side] - SPAWN_CLEAR:
            return side, along
        s += 1.0
    raise SystemExit("free_roam_traffic.py: a loop has no side long enough to start a car on")


def fleet(count, first):
    """`count` vehicles, cars and trucks by turns, bodies and paint from the traffic roster."""
    out = []
    for k in range(count):
        i = first + k
        if k % 2:
            kind, paint = TRAFFIC_TRUCKS[i % len(TRAFFIC_TRUCKS)]
        else:
            kind, paint = TRAFFIC_CARS[i % len(TRAFFIC_CARS)]
        out.append((kind, paint, k % 2 == 1))
    return out


def check_apart(lines):
    """Every loop's lane keeps MIN_APART from every other's: their cars can never meet."""
    cell = 10.0
    grid = {}
    samples = []
    for name, line in lines.items():
        for i in range(len(line)):
            a, b = line[i], line[(i + 1) % len(line)]
            steps = max(1, int(math.dist(a, b)))
            for s in range(steps):
                p = (a[0] + (b[0] - a[0]) * s / steps, a[1] + (b[1] - a[1]) * s / steps)
                samples.append((name, p))
                grid.setdefault((int(p[0] // cell), int(p[1] // cell)), []).append((name, p))
    for name, p in samples:
        cx, cz = int(p[0] // cell), int(p[1] // cell)
        for dx in (-1, 0, 1):
            for dz in (-1, 0, 1):
                for other, q in grid.get((cx + dx, cz + dz), ()):
                    if other != name and math.dist(p, q) < MIN_APART:
                        raise SystemExit("free_roam_traffic.py: the lanes of %s and %s come within %.1f m at "
                                         "(%.0f, %.0f)" % (name, other, math.dist(p, q), p[0], p[1]))


def free_roam_traffic(root, loop_x, loop_z, ring_radius, road_top, hill, report):
    """The object at `root` holding every traffic loop. `hill` is (foot, turn_near, turn_far, joints,
    height): where the hill road leaves the loop, where along it the hill loop turns, where its slope
    changes, and its surface's height at a distance along it."""
    foot, turn_near, turn_far, joints, height = hill
    flat = {}
    for i, (inbound, name) in enumerate(((0.0, "SouthWest"), (90.0, "NorthWest"), (180.0, "NorthEast"),
                                         (270.0, "SouthEast"))):
        # Heading 0 comes in along the south road; the road to its right is the west one, and so on round.
        reach_in = loop_z if inbound in (0.0, 180.0) else loop_x
        reach_out = loop_x if inbound in (0.0, 180.0) else loop_z
        flat["Corner" + name] = dedupe(corner_loop(inbound, reach_in, reach_out, ring_radius))
    flat["Outer"] = dedupe(outer_loop(loop_x, loop_z))
    hill_points = hill_loop(foot, turn_near, turn_far, joints)
    lines = dict(flat)
    lines["Hill"] = dedupe([p for _, p in hill_points])
    check_apart(lines)
    groups = []
    count = 0
    for k, (name, line) in enumerate(flat.items()):
        cars = OUTER_LOOP_CARS if name == "Outer" else CORNER_LOOP_CARS
        points = [(x, road_top, z) for x, z in line]
        groups.append(loop_group(name, root, points, fleet(cars, k), start_at=40.0 * k))
        count += cars
    hill_3d = []
    for a, (x, z) in hill_points:
        p = (x, height(a), z)
        if not hill_3d or math.dist(p, hill_3d[-1]) > 0.05:
            hill_3d.append(p)
    groups.append(loop_group("Hill", root, hill_3d, fleet(HILL_LOOP_CARS, 1), start_at=10.0))
    count += HILL_LOOP_CARS
    report.append("traffic: %d vehicles on %d loops, %d waypoints (%d on the hill)"
                  % (count, len(groups), sum(len(g["children"][0]["children"]) for g in groups), len(hill_3d)))
    return obj(root.strip("/"), children=groups)
