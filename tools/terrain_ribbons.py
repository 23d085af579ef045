"""Road ribbons as OBJ text: the asphalt and the level shoulders in one mesh, the painted lines over
them in another, the verges that run down (or up) to the ground in a third, and on a bridge the
deck's sides and railings instead of verges.

Vertices are written relative to the ribbon's first point, so the object stands there.
"""

import math

from terrain_roads import ROAD_HALF, SHOULDER_HALF, VERGE

ASPHALT = (0.24, 0.24, 0.26)
SHOULDER = (0.34, 0.33, 0.32)
DECK_SIDE = (0.55, 0.54, 0.52)
RAIL = (0.75, 0.76, 0.78)
DASH = 12.0           # metres from the start of one centre dash to the next ...
DASH_LENGTH = 4.0     # ... of which the paint covers this much
PAINT_LIFT = 0.03     # the lines lie this far over the asphalt, clear of it in the depth buffer far off
EDGE_LINE = (ROAD_HALF - 0.6, ROAD_HALF - 0.35)  # lateral offsets of an edge line's inner and outer side
CENTRE_HALF = 0.12
FOLD_ERROR = 0.004    # metres the paint may stand off the asphalt's fold before it is cut along it
SOLID_RADIUS = 250.0  # bends this tight or tighter have a solid centre line, no overtaking ...
SOLID_REACH = 30.0    # ... from this far before the bend to this far after it
RAIL_HEIGHT = 1.0
DECK_DEPTH = 1.4


class _Mesh:
    """Triangles in the space of an object standing at `origin` (x, z, heading)."""

    def __init__(self, origin):
        self.ox, self.oz, heading = origin
        a = math.radians(heading)
        self.c, self.s = math.cos(a), math.sin(a)
        self.vertices = []
        self.faces = []

    def vertex(self, p, colour):
        dx, dz = p[0] - self.ox, p[2] - self.oz
        # The object's +z looks along its heading and its +x is to the left of that.
        local = (dx * self.c - dz * self.s, p[1], dx * self.s + dz * self.c)
        self.vertices.append("v %.2f %.2f %.2f %.2f %.2f %.2f" % (local + colour))
        return len(self.vertices)

    def quad(self, a, b, c, d):
        """a-b along the near edge, d-c along the far edge; counter-clockwise seen from the side
        the quad faces when a -> b runs along the road and d lies to the left of a."""
        self.faces.append("f %d %d %d" % (a, b, c))
        self.faces.append("f %d %d %d" % (a, c, d))

    def text(self):
        return "\n".join(self.vertices + self.faces) + "\n" if self.faces else ""


def _c(rgb):
    return tuple(round(v, 3) for v in rgb)


def _strip(mesh, points, u_right, u_left, colour, lift=0.0, keep=None):
    """A flat strip between two lateral offsets (u_right < u_left) along `points`; with `keep(i)`,
    only the pieces from point i to i + 1 it keeps."""
    col = _c(colour)
    prev = None
    for i, p in enumerate(points):
        r = p.at(u_right)
        l = p.at(u_left)
        cur = (mesh.vertex((r[0], r[1] + lift, r[2]), col), mesh.vertex((l[0], l[1] + lift, l[2]), col))
        if prev is not None and (keep is None or keep(i - 1)):
            # Seen from above the road runs away from the viewer: right, next right, next left, left.
            mesh.quad(prev[0], cur[0], cur[1], prev[1])
        prev = cur


def _wall(mesh, points, u, top, bottom, colour, outward):
    """A vertical face at lateral offset u from `bottom` to `top` metres over the road's edge,
    facing left when outward is +1 and right when -1."""
    col = _c(colour)
    prev = None
    for p in points:
        e = p.at(u)
        cur = (mesh.vertex((e[0], e[1] + bottom, e[2]), col), mesh.vertex((e[0], e[1] + top, e[2]), col))
        if prev is not None:
            if outward > 0:
                mesh.quad(cur[0], prev[0], prev[1], cur[1])
            else:
                mesh.quad(prev[0], cur[0], cur[1], prev[1])
        prev = cur


def thinned(points, heading_step=1.5, height_error=0.03):
    """The points a ribbon needs: every one in a bend, on a straight only where the height or the
    bank bends away from a straight line between the kept ones by more than `height_error`."""
    keep = [points[0]]
    for i in range(1, len(points) - 1):
        a, p, b = keep[-1], points[i], points[i + 1]
        turn = abs((math.degrees(math.atan2(b.tx, b.tz) - math.atan2(a.tx, a.tz)) + 180) % 360 - 180)
        t = (b.s - a.s)
        fh = a.h + (b.h - a.h) * (p.s - a.s) / t if t else p.h
        fb = a.bank + (b.bank - a.bank) * (p.s - a.s) / t if t else p.bank
        if turn > heading_step or abs(b.h - (a.h + (p.h - a.h) * t / max(1e-6, p.s - a.s))) > height_error or \
                abs(fh - p.h) > height_error or abs(fb - p.bank) * SHOULDER_HALF > height_error or \
                b.s - a.s > 40.0 or p.bridge != b.bridge or p.bridge != a.bridge:
            keep.append(p)
    keep.append(points[-1])
    return keep


def road_obj(points, origin):
    """The driving surface of `points` (consecutive road points): the asphalt and its shoulders."""
    m = _Mesh(origin)
    _strip(m, points, -ROAD_HALF, ROAD_HALF, ASPHALT)
    _strip(m, points, -SHOULDER_HALF, -ROAD_HALF, SHOULDER)
    _strip(m, points, ROAD_HALF, SHOULDER_HALF, SHOULDER)
    return m.text()


def solid_centre(bends):
    """The stretches (s from, s to) of a road whose centre line is solid: round its tight bends."""
    out = []
    for start, end, _turn, radius in bends:
        if radius <= SOLID_RADIUS:
            s0, s1 = start - SOLID_REACH, end + SOLID_REACH
            if out and s0 <= out[-1][1]:
                out[-1] = (out[-1][0], s1)
            else:
                out.append((s0, s1))
    return out


def centre_stretches(s0, s1, solid):
    """The painted stretches of the centre line between s0 and s1: solid over `solid` (sorted
    stretches), dashes on a DASH-metre beat of the road's own length elsewhere."""
    out = []
    k = int(math.floor(s0 / DASH))
    while k * DASH < s1:
        a, b = max(s0, k * DASH), min(s1, k * DASH + DASH_LENGTH)
        if a < b and not any(lo < b and a < hi for lo, hi in solid):
            out.append((a, b))
        k += 1
    for lo, hi in solid:
        a, b = max(s0, lo), min(s1, hi)
        if a < b:
            out.append((a, b))
    return sorted(out)


def _on_asphalt(a, b, t, u):
    """The point of the asphalt's mesh between road points a and b (t from 0 at a to 1 at b) at
    lateral offset u: placed between a.at(u) and b.at(u), at the height of the very triangle of
    road_obj's strip it falls in there (each quad is cut from a's right to b's left)."""
    pa, pb = a.at(u), b.at(u)
    x, z = pa[0] + (pb[0] - pa[0]) * t, pa[2] + (pb[2] - pa[2]) * t
    if t <= 0.0 or t >= 1.0:
        return (x, (pa if t <= 0.0 else pb)[1], z)
    ar, br, bl, al = a.at(-ROAD_HALF), b.at(-ROAD_HALF), b.at(ROAD_HALF), a.at(ROAD_HALF)
    w = (u + ROAD_HALF) / (2 * ROAD_HALF)
    p, q, r = (ar, br, bl) if t >= w else (ar, bl, al)
    d = (q[0] - p[0]) * (r[2] - p[2]) - (r[0] - p[0]) * (q[2] - p[2])
    if abs(d) < 1e-12:
        return (x, pa[1] + (pb[1] - pa[1]) * t, z)
    m = ((x - p[0]) * (r[2] - p[2]) - (r[0] - p[0]) * (z - p[2])) / d
    n = ((q[0] - p[0]) * (z - p[2]) - (x - p[0]) * (q[2] - p[2])) / d
    return (x, p[1] + m * (q[1] - p[1]) + n * (r[1] - p[1]), z)


def _paint(mesh, points, u_right, u_left, colour, stretches):
    """A line of paint from u_right to u_left over the asphalt along each of `stretches` (s from,
    s to), PAINT_LIFT over it. Where the asphalt's quads are cut corner to corner across the
    line, the paint is cut there too, so it follows the fold instead of dipping into it."""
    col = _c(colour)
    folds = [(u + ROAD_HALF) / (2 * ROAD_HALF) for u in (u_right, u_left)]
    for s0, s1 in stretches:
        places = []  # (a, b, t) from s0 to s1
        for a, b in zip(points, points[1:]):
            if b.s <= a.s or b.s <= s0 or a.s >= s1:
                continue
            t0, t1 = max(0.0, (s0 - a.s) / (b.s - a.s)), min(1.0, (s1 - a.s) / (b.s - a.s))
            if not places:
                places.append((a, b, t0))
            # The fold lifts or sinks the asphalt by about the quad's twist times w (1 - w) there.
            twist = abs(a.at(-ROAD_HALF)[1] + b.at(ROAD_HALF)[1] - a.at(ROAD_HALF)[1] - b.at(-ROAD_HALF)[1])
            places += [(a, b, w) for w in folds if t0 < w < t1 and twist * w * (1 - w) > FOLD_ERROR]
            places.append((a, b, t1))
        prev = None
        for a, b, t in places:
            r = _on_asphalt(a, b, t, u_right)
            l = _on_asphalt(a, b, t, u_left)
            cur = (mesh.vertex((r[0], r[1] + PAINT_LIFT, r[2]), col), mesh.vertex((l[0], l[1] + PAINT_LIFT, l[2]), col))
            if prev is not None:
                mesh.quad(prev[0], cur[0], cur[1], prev[1])
            prev = cur


def lines_obj(points, origin, solid, colour, centre_colour):
    """The painted lines of `points`: both edge lines, and the centre line solid over the `solid`
    stretches and dashed elsewhere; each follows the road's bank PAINT_LIFT over it."""
    m = _Mesh(origin)
    whole = [(points[0].s, points[-1].s)]
    for u0, u1 in ((-EDGE_LINE[1], -EDGE_LINE[0]), EDGE_LINE):
        _paint(m, points, u0, u1, colour, whole)
    _paint(m, points, -CENTRE_HALF, CENTRE_HALF, centre_colour,
           centre_stretches(points[0].s, points[-1].s, solid))
    return m.text()


def verge_obj(points, origin, ground, colour):
    """The verges from the shoulders' edges down to the ground on either side."""
    m = _Mesh(origin)
    col = _c(colour)
    for side in (-1, 1):
        prev = None
        for p in points:
            inner = p.at(side * SHOULDER_HALF)
            outer = p.at(side * (SHOULDER_HALF + VERGE))
            outer = (outer[0], ground(outer[0], outer[2]), outer[2])
            cur = (m.vertex(inner, col), m.vertex(outer, col))
            if prev is not None:
                if side > 0:
                    m.quad(prev[0], cur[0], cur[1], prev[1])
                else:
                    m.quad(prev[1], cur[1], cur[0], prev[0])
            prev = cur
    return m.text()


def bridge_obj(points, origin):
    """A bridge's deck sides and railings (its surface is the road's)."""
    m = _Mesh(origin)
    for side in (-1, 1):
        _wall(m, points, side * SHOULDER_HALF, 0.0, -DECK_DEPTH, DECK_SIDE, side)
        _wall(m, points, side * (SHOULDER_HALF + 0.1), RAIL_HEIGHT, 0.0, RAIL, side)
        _wall(m, points, side * (SHOULDER_HALF - 0.1), RAIL_HEIGHT, 0.0, RAIL, -side)
    # The deck's underside.
    col = _c(DECK_SIDE)
    prev = None
    for p in points:
        r = p.at(-SHOULDER_HALF)
        l = p.at(SHOULDER_HALF)
        cur = (m.vertex((r[0], r[1] - DECK_DEPTH, r[2]), col), m.vertex((l[0], l[1] - DECK_DEPTH, l[2]), col))
        if prev is not None:
            m.quad(prev[1], cur[1], cur[0], prev[0])
        prev = cur
    return m.text()
