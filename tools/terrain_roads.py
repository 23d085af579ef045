"""Roads as driven lines: straights joined by circular bends, sampled every few metres, with the
height each point is laid at (a grade-limited profile of the land), the bank in the bends, and the
ribbon meshes drawn and collided along them.

A road point's cross-section: the asphalt ROAD_HALF either side of the centre line, a level
shoulder out to SHOULDER_HALF, then a verge that meets the ground VERGE metres further out. All
three tilt with the bank, the verge ending wherever the ground is.
"""

import math

STEP = 4.0            # metres between road points
ROAD_HALF = 7.0
SHOULDER_HALF = 10.0  # the gates span this much either side
VERGE = 8.0
MAX_GRADE = 0.065     # rise per metre the profile allows
MAX_BANK = 0.06       # rise per metre across the road in the tightest bends
BANK_SPEED = 24.0     # m/s the bank is laid for
BRIDGE_LIFT = 4.5     # a road this far over the land stands on a bridge (an embankment stays under 5 m)
PROFILE_SMOOTHING = 60.0  # metres either side the land is averaged over for the profile
CREST_RADIUS = 400.0  # metres: the sharpest brow a cutting leaves, 0.3 g of lift at 125 km/h
ROUNDING_PASSES = 2000


class Point:
    """One road point: where it is, which way the road runs, how it curves and lies."""
    __slots__ = ("x", "z", "tx", "tz", "s", "kappa", "h", "bank", "bridge", "road")

    def __init__(self, x, z, tx, tz, s, kappa):
        self.x, self.z, self.tx, self.tz, self.s, self.kappa = x, z, tx, tz, s, kappa
        self.h = 0.0
        self.bank = 0.0
        self.bridge = False
        self.road = None

    def left(self):
        return (self.tz, -self.tx)  # +x is the left of a car looking along +z

    def at(self, lateral):
        """The point `lateral` metres to the left, on the road's tilted cross-section: (x, y, z)."""
        lx, lz = self.left()
        return (self.x + lx * lateral, self.h + self.bank * lateral, self.z + lz * lateral)

    def heading(self):
        h = math.degrees(math.atan2(self.tx, self.tz))
        return h + 360.0 if h < 0 else h


class Road:
    """A sampled centre line with its bends: `bends` holds (start s, end s, turn degrees, radius)."""

    def __init__(self, name, points, bends, group):
        self.name, self.points, self.bends, self.group = name, points, bends, group
        for p in points:
            p.road = self

    @property
    def length(self):
        return self.points[-1].s

    def point_at(self, s):
        i = max(0, min(len(self.points) - 1, int(round(s / STEP))))
        return self.points[i]


def lay_out(start, legs):
    """Centre line samples for a road from `start` (x, z, heading) over `legs`, each (straight
    length, turn degrees after it (+ left), bend radius); a leg with turn 0 has no bend.
    Returns (points, bends)."""
    x, z, h = start
    pieces = []  # (length, curvature)
    for length, turn, radius in legs:
        if length > 0:
            pieces.append((length, 0.0))
        if turn:
            pieces.append((math.radians(abs(turn)) * radius, (1.0 if turn > 0 else -1.0) / radius))
    total = sum(l for l, _ in pieces)
    n = max(2, int(math.ceil(total / STEP)))
    step = total / n
    points = []
    bends = []
    heading = math.radians(h)
    s = 0.0
    piece, into = 0, 0.0
    # Integrated exactly per sub-step: a bend is a true arc.
    points.append(Point(x, z, math.sin(heading), math.cos(heading), 0.0, pieces[0][1]))
    s_piece = 0.0
    for length, k in pieces:
        if k:
            bends.append((s_piece, s_piece + length, math.degrees(length * k), 1.0 / abs(k)))
        s_piece += length
    for i in range(1, n + 1):
        remaining = step
        while remaining > 1e-9 and piece < len(pieces):
            length, k = pieces[piece]
            d = min(remaining, length - into)
            if k == 0:
                x += math.sin(heading) * d
                z += math.cos(heading) * d
            else:
                # A left bend (k > 0) turns the heading up: towards +x, the car's left.
                h0 = heading
                heading = h0 + k * d
                x += (math.cos(h0) - math.cos(heading)) / k
                z += (math.sin(heading) - math.sin(h0)) / k
            into += d
            remaining -= d
            if into >= length - 1e-9:
                piece += 1
                into = 0.0
        s = i * step
        k_here = pieces[min(piece, len(pieces) - 1)][1]
        points.append(Point(x, z, math.sin(heading), math.cos(heading), s, k_here))
    return points, bends


def smooth(values, half_window):
    """Running mean over +-half_window samples (shorter at the ends)."""
    n = len(values)
    prefix = [0.0]
    for v in values:
        prefix.append(prefix[-1] + v)
    out = []
    for i in range(n):
        a, b = max(0, i - half_window), min(n, i + half_window + 1)
        out.append((prefix[b] - prefix[a]) / (b - a))
    return out


def grade_limited(values, step, grade):
    """The mean of the highest profile under `values` and the lowest over it whose grades stay
    within `grade`: half cut, half fill, and never steeper."""
    n = len(values)
    rise = grade * step
    lower = list(values)
    for i in range(1, n):
        lower[i] = min(lower[i], lower[i - 1] + rise)
    for i in range(n - 2, -1, -1):
        lower[i] = min(lower[i], lower[i + 1] + rise)
    upper = list(values)
    for i in range(1, n):
        upper[i] = max(upper[i], upper[i - 1] - rise)
    for i in range(n - 2, -1, -1):
        upper[i] = max(upper[i], upper[i + 1] - rise)
    return [(a + b) / 2 for a, b in zip(lower, upper)]


def lay_profile(road, land_height, pinned):
    """Heights and banks of every point: the land under the line averaged, grade-limited and
    smoothed; `pinned(x, z)` gives (weight, height) where the road must lie level (a plaza, a
    junction). Bridges where the profile stands BRIDGE_LIFT over the land."""
    pts = road.points
    natural = [land_height(p.x, p.z) for p in pts]
    half = int(PROFILE_SMOOTHING / STEP)
    h = smooth(natural, half)
    pins = [pinned(p.x, p.z) for p in pts]
    h = [v + w * (ph - v) for v, (w, ph) in zip(h, pins)]
    h = grade_limited(h, STEP, MAX_GRADE)
    h = smooth(h, 5)
    h = [v + w * (ph - v) if w >= 0.999 else v for v, (w, ph) in zip(h, pins)]
    for p, v in zip(pts, h):
        p.h = v
    # Bank: into each bend, eased in and out over the neighbouring points.
    raw = []
    for p in pts:
        b = min(MAX_BANK, BANK_SPEED * BANK_SPEED * abs(p.kappa) / 9.81 * 0.25)
        raw.append(-b if p.kappa > 0 else b)  # the inside of the bend is the lower side
    banks = smooth(raw, 6)
    for p, b, w in zip(pts, banks, pins):
        p.bank = b * (1.0 - w[0])
    lifted = [p.h - n > BRIDGE_LIFT for p, n in zip(pts, natural)]
    # Close short breaks and reach a little past either end, so a bridge spans its valley.
    reach = int(24.0 / STEP)
    flags = [any(lifted[max(0, i - reach):i + reach + 1]) for i in range(len(pts))]
    for p, f in zip(pts, flags):
        p.bridge = f
    return natural


def cut_crests(road, stops, pinned, eye, targets, margin=1.5, reach=80.0):
    """Lowers the road's profile, a cutting through the crest, wherever the road between two
    successive `stops` (road points) rises into the line from eye height over one to the height of
    `targets` (one for each stop after the first) over the next, so the next is in sight; the road runs into and out of a cutting within MAX_GRADE.
    Points `pinned(x, z)` holds level stay where they are."""
    pts = road.points
    h = [p.h for p in pts]
    for a, b, target in zip(stops, stops[1:], targets):
        ax, ay, az = a.x, a.h + eye, a.z
        dx, dz = b.x - ax, b.z - az
        length2 = dx * dx + dz * dz
        if length2 < 1.0:
            continue
        for k, p in enumerate(pts):
            if not a.s < p.s < b.s:
                continue
            t = max(0.0, min(1.0, ((p.x - ax) * dx + (p.z - az) * dz) / length2))
            if math.hypot(p.x - ax - dx * t, p.z - az - dz * t) > reach:
                continue
            h[k] = min(h[k], ay + (b.h + target - ay) * t - margin)
    if h == [p.h for p in pts]:
        return
    rise = MAX_GRADE * STEP
    for i in range(1, len(h)):
        h[i] = min(h[i], h[i - 1] + rise)
    for i in range(len(h) - 2, -1, -1):
        h[i] = min(h[i], h[i + 1] + rise)
    _round_brows(h)
    for p, v in zip(pts, h):
        w, ph = pinned(p.x, p.z)
        p.h = ph if w >= 0.999 else v


def _round_brows(h):
    """Rounds every brow of a profile to at least CREST_RADIUS by lowering it (so a line of sight
    over it stays clear): a cutting's edge would otherwise fold from level to MAX_GRADE down in one
    step, and a car over it at speed leaves the road just where it brakes for the next bend."""
    bend = STEP * STEP / CREST_RADIUS  # the most the grade may fall from one step to the next
    for _ in range(ROUNDING_PASSES):
        changed = False
        for i in range(1, len(h) - 1):
            cap = (h[i - 1] + h[i + 1] + bend) / 2
            if h[i] > cap + 1e-6:
                h[i] = cap
                changed = True
        if not changed:
            return


def sight_clear(a, b, ground, eye=3.0, target=7.0, step=10.0):
    """Whether a driver at road point `a` sees the banner over road point `b`: the line from eye
    height over `a` to banner height over `b` stays over the ground."""
    ax, ay, az = a.x, a.h + eye, a.z
    bx, by, bz = b.x, b.h + target, b.z
    d = math.hypot(bx - ax, bz - az)
    n = max(2, int(d / step))
    for i in range(1, n):
        t = i / n
        x, y, z = ax + (bx - ax) * t, ay + (by - ay) * t, az + (bz - az) * t
        if ground(x, z) > y - 0.5:
            return False
    return True


# --- the driving model on a sampled line --------------------------------------


def speed_profile(points, cruise, accel, brake, lateral):
    """Speeds along the line of a driver who keeps `lateral` m/s^2 in the bends, accelerates and
    brakes at the given rates, starting from rest."""
    n = len(points)
    limit = [min(cruise, math.sqrt(lateral / abs(p.kappa))) if p.kappa else cruise for p in points]
    v = [0.0] * n
    for i in range(1, n):
        ds = points[i].s - points[i - 1].s
        v[i] = min(limit[i], math.sqrt(v[i - 1] ** 2 + 2 * accel * ds))
    for i in range(n - 2, -1, -1):
        ds = points[i + 1].s - points[i].s
        v[i] = min(v[i], math.sqrt(v[i + 1] ** 2 + 2 * brake * ds))
    return v


def times_along(points, speeds):
    """Seconds from the start to each point."""
    t = [0.0]
    for i in range(1, len(points)):
        ds = points[i].s - points[i - 1].s
        t.append(t[-1] + 2 * ds / max(0.5, speeds[i] + speeds[i - 1]))
    return t
