"""Road ribbons as OBJ text: the asphalt with its edge and centre lines and the level shoulders in
one mesh, the verges that run down (or up) to the ground in another, and on a bridge the deck's
sides and railings instead of verges.

Vertices are written relative to the ribbon's first point, so the object stands there.
"""

import math

from terrain_roads import ROAD_HALF, SHOULDER_HALF, VERGE

ASPHALT = (0.24, 0.24, 0.26)
LINE = (0.93, 0.93, 0.88)
SHOULDER = (0.34, 0.33, 0.32)
DECK_SIDE = (0.55, 0.54, 0.52)
RAIL = (0.75, 0.76, 0.78)
DASH = 12.0           # metres from the start of one centre dash to the next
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
    """The driving surface of `points` (consecutive road points)."""
    m = _Mesh(origin)
    _strip(m, points, -ROAD_HALF, ROAD_HALF, ASPHALT)
    _strip(m, points, -ROAD_HALF + 0.35, -ROAD_HALF + 0.65, LINE, lift=0.01)
    _strip(m, points, ROAD_HALF - 0.65, ROAD_HALF - 0.35, LINE, lift=0.01)
    _strip(m, points, -0.15, 0.15, LINE, lift=0.01, keep=lambda i: (points[i].s % DASH) < DASH / 2)
    _strip(m, points, -SHOULDER_HALF, -ROAD_HALF, SHOULDER)
    _strip(m, points, ROAD_HALF, SHOULDER_HALF, SHOULDER)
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
