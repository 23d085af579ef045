"""The land of the play scene: one height field over the whole world, shaped by the theme of the
route nearest to each spot, gentler near the roads, level under them and on the plazas, and cut
into square chunks drawn and collided as meshes (OBJ files under content/meshes/).

The land is worked out on a lattice of CELL metres. Every lattice point learns its nearest road
point by a sweep over the lattice (a nearest-seed distance transform), which is what lets the
ground follow the roads without searching them point by point.
"""

import math

from terrain_noise import fbm, smoothstep

CELL = 32.0
CHUNK_CELLS = 16            # a chunk is CHUNK_CELLS x CHUNK_CELLS cells
SINK = 0.35                 # the ground lies this far under a road's shoulders and verges
BRIDGE_CLEARANCE = 3.0      # and at least this far under a bridge's deck
LEVEL_REACH = 28.0          # the ground is level with the road this far either side of it ...
BLEND_REACH = 90.0          # ... and back to the untouched land this far out
FAR = 1.0e9
ROCK_FROM, ROCK_TO = 0.14, 0.26  # slopes (rise a metre, over a 32 m lattice) over which the ground turns to bare rock
SNOW_BLEND = 5.0            # metres either side of a theme's snow line over which snow comes in
SAND_BLEND = 1.5            # and either side of its shore line for sand
SNOW_COLOUR = (0.88, 0.91, 0.95)
SAND_COLOUR = (0.80, 0.73, 0.54)


# The character of each kind of land: the height of a spot far from any road.
def _rolling(x, z):
    return 16.0 * fbm(x, z, 700.0, 4, 11)


def _hills(x, z):
    return 34.0 * fbm(x, z, 520.0, 4, 23) + 8.0


def _canyon(x, z):
    v = 46.0 * fbm(x, z, 640.0, 4, 37)
    step = 11.0
    t = v / step
    base = math.floor(t)
    return step * (base + smoothstep(0.72, 1.0, t - base))


def _mountain(x, z):
    ridge = 1.0 - abs(fbm(x, z, 900.0, 4, 41))
    return 95.0 * ridge * ridge + 18.0 * fbm(x, z, 260.0, 3, 43) - 20.0


def _coast(x, z):
    v = 30.0 * fbm(x, z, 820.0, 4, 53)
    return v if v > -4.0 else -4.0 + (v + 4.0) * 2.5  # the land falls away steeply to the shore


def _moor(x, z):
    return 15.0 * fbm(x, z, 380.0, 5, 61)


def _flat(x, z):
    return 1.2 * fbm(x, z, 300.0, 2, 71)


KINDS = {"rolling": _rolling, "hills": _hills, "canyon": _canyon, "mountain": _mountain, "coast": _coast,
         "moor": _moor, "flat": _flat}


class Pad:
    """A level plaza: inside the rectangle (centre, heading, half along, half across) the land
    lies at `height`, easing back to the land over `blend` metres."""

    def __init__(self, centre, heading, half_along, half_across, height, blend=120.0, rounding=0.0):
        self.cx, self.cz = centre
        self.rounding = rounding
        a = math.radians(heading)
        self.fx, self.fz = math.sin(a), math.cos(a)
        self.half_along, self.half_across, self.height, self.blend = half_along, half_across, height, blend

    def weight(self, x, z):
        dx, dz = x - self.cx, z - self.cz
        u = abs(dx * self.fx + dz * self.fz) - self.half_along
        v = abs(dx * self.fz - dz * self.fx) - self.half_across
        d = max(0.0, math.hypot(max(u, 0.0), max(v, 0.0)) - self.rounding)
        return 1.0 - smoothstep(0.0, self.blend, d)


class Land:
    """The world's height field. `roads` are terrain_roads.Road objects (profiles not laid yet);
    `kind_of(road)` names the land around a road and `ground_of(road)` its ground: a dict of
    "grass" and "rock" (colours), "surface" (the picture kind of its own ground) and, where the theme
    has them, "snow_above" (a snow line's height) or "sand_below" (a shore line's) with "sand"."""

    def __init__(self, roads, pads, kind_of, ground_of, margin=700.0):
        self.roads, self.pads = roads, pads
        xs = [p.x for r in roads for p in r.points]
        zs = [p.z for r in roads for p in r.points]
        span = CELL * CHUNK_CELLS
        self.x0 = math.floor((min(xs) - margin) / span) * span
        self.z0 = math.floor((min(zs) - margin) / span) * span
        self.chunks_x = int(math.ceil((max(xs) + margin - self.x0) / span))
        self.chunks_z = int(math.ceil((max(zs) + margin - self.z0) / span))
        self.nx = self.chunks_x * CHUNK_CELLS + 1
        self.nz = self.chunks_z * CHUNK_CELLS + 1
        self.samples = [p for r in roads for p in r.points]
        self._nearest_road_points()
        self._kind_weights(kind_of, ground_of)
        for pad in pads:
            if pad.height is None:  # level with the land where it lies
                i = int(round((pad.cx - self.x0) / CELL))
                j = int(round((pad.cz - self.z0) / CELL))
                pad.height = self._natural_at(i, j, with_pads=False)
        self.natural = [0.0] * (self.nx * self.nz)
        for j in range(self.nz):
            for i in range(self.nx):
                self.natural[j * self.nx + i] = self._natural_at(i, j)
        self.height = None

    # --- lattice helpers
    def xz(self, i, j):
        return self.x0 + i * CELL, self.z0 + j * CELL

    @property
    def bounds(self):
        return self.x0, self.z0, self.x0 + (self.nx - 1) * CELL, self.z0 + (self.nz - 1) * CELL

    def _nearest_road_points(self):
        """For every lattice point, the index of its nearest road point (or -1) and the distance."""
        nx, nz = self.nx, self.nz
        best = [-1] * (nx * nz)
        dist = [FAR] * (nx * nz)
        samples = self.samples
        for k, p in enumerate(samples):
            ci = int(round((p.x - self.x0) / CELL))
            cj = int(round((p.z - self.z0) / CELL))
            for j in range(cj - 1, cj + 2):
                for i in range(ci - 1, ci + 2):
                    if 0 <= i < nx and 0 <= j < nz:
                        x, z = self.xz(i, j)
                        d = math.hypot(x - p.x, z - p.z)
                        if d < dist[j * nx + i]:
                            dist[j * nx + i] = d
                            best[j * nx + i] = k
        forward_steps = ((-1, 0), (0, -1), (-1, -1), (1, -1))
        backward_steps = ((1, 0), (0, 1), (1, 1), (-1, 1))
        for steps, jr, ir in ((forward_steps, range(nz), range(nx)),
                              (backward_steps, range(nz - 1, -1, -1), range(nx - 1, -1, -1))):
            for j in jr:
                for i in ir:
                    idx = j * nx + i
                    x, z = self.xz(i, j)
                    for di, dj in steps:
                        a, b = i + di, j + dj
                        if 0 <= a < nx and 0 <= b < nz:
                            k = best[b * nx + a]
                            if k >= 0 and k != best[idx]:
                                p = samples[k]
                                d = math.hypot(x - p.x, z - p.z)
                                if d < dist[idx]:
                                    dist[idx] = d
                                    best[idx] = k
        self.nearest, self.distance = best, dist

    def _kind_weights(self, kind_of, ground_of):
        """Each lattice point's mix of land kinds and ground colours: those of the nearest road,
        blurred over a few hundred metres on a coarse lattice so the themes shade into each other."""
        step = 8  # coarse lattice: every 8th point
        cnx, cnz = (self.nx - 1) // step + 1, (self.nz - 1) // step + 1
        coarse = []
        for cj in range(cnz):
            for ci in range(cnx):
                k = self.nearest[(cj * step) * self.nx + ci * step]
                coarse.append(self.samples[k].road if k >= 0 else None)
        radius = 2
        roads = sorted({r for r in coarse if r is not None}, key=lambda r: r.name)
        mix = {}
        for cj in range(cnz):
            for ci in range(cnx):
                counts = {}
                for dj in range(-radius, radius + 1):
                    for di in range(-radius, radius + 1):
                        a, b = min(cnx - 1, max(0, ci + di)), min(cnz - 1, max(0, cj + dj))
                        r = coarse[b * cnx + a]
                        if r is not None:
                            counts[r.name] = counts.get(r.name, 0) + 1
                total = sum(counts.values()) or 1
                mix[(ci, cj)] = {name: c / total for name, c in counts.items()}
        self._coarse = (step, cnx, cnz, mix)
        self._kind = {r.name: kind_of(r) for r in roads}
        self._colours = {r.name: ground_of(r) for r in roads}

    def mix_at(self, i, j):
        """Weights of the roads' themes at lattice point (i, j)."""
        step, cnx, cnz, mix = self._coarse
        fi, fj = i / step, j / step
        ci, cj = min(cnx - 2, int(fi)), min(cnz - 2, int(fj))
        u, v = fi - ci, fj - cj
        out = {}
        for (a, b), w in (((ci, cj), (1 - u) * (1 - v)), ((ci + 1, cj), u * (1 - v)),
                          ((ci, cj + 1), (1 - u) * v), ((ci + 1, cj + 1), u * v)):
            if w <= 0:
                continue
            for name, m in mix[(a, b)].items():
                out[name] = out.get(name, 0.0) + w * m
        return out

    def _natural_at(self, i, j, with_pads=True):
        x, z = self.xz(i, j)
        kinds = {}
        for name, w in self.mix_at(i, j).items():
            kinds[self._kind[name]] = kinds.get(self._kind[name], 0.0) + w
        total = sum(kinds.values())
        h = sum(w * KINDS[k](x, z) for k, w in kinds.items()) / total if total else 0.0
        # Gentler near the roads: the big relief stands back from them.
        h *= 0.55 + 0.45 * smoothstep(40.0, 420.0, self.distance[j * self.nx + i])
        if not with_pads:
            return h
        pw, ph = self.pad_at(x, z)
        return h + pw * (ph - h)

    def pad_at(self, x, z):
        """(weight, height) of the strongest plaza over this spot."""
        best = (0.0, 0.0)
        for pad in self.pads:
            w = pad.weight(x, z)
            if w > best[0]:
                best = (w, pad.height)
        return best

    # --- heights
    def natural_height(self, x, z):
        return _bilinear(self.natural, self.nx, self.nz, (x - self.x0) / CELL, (z - self.z0) / CELL)

    def shape(self):
        """The ground itself, once every road's profile is laid: level with the roads near them,
        sunk just under their ribbons, untouched under the bridges."""
        nx = self.nx
        self.height = list(self.natural)
        sink_reach = SHOULDER_HALF_AND_VERGE + CELL * 1.5
        for j in range(self.nz):
            for i in range(nx):
                idx = j * nx + i
                k = self.nearest[idx]
                if k < 0:
                    continue
                d = self.distance[idx]
                if d > BLEND_REACH + 10:
                    continue
                p = self.samples[k]
                x, z = self.xz(i, j)
                lx, lz = p.tz, -p.tx
                lateral = (x - p.x) * lx + (z - p.z) * lz
                road_y = p.h + p.bank * max(-SHOULDER_HALF_AND_VERGE, min(SHOULDER_HALF_AND_VERGE, lateral))
                n = self.height[idx]
                if p.bridge:
                    self.height[idx] = min(n, road_y - BRIDGE_CLEARANCE) if d < 20.0 else n
                    continue
                w = 1.0 - smoothstep(LEVEL_REACH, BLEND_REACH, d)
                h = n + w * (road_y - SINK - n)
                if d <= sink_reach:
                    h = min(h, road_y - SINK)
                self.height[idx] = h

        self._under_every_road()

    def _under_every_road(self):
        """No lattice point round a road's cross-section stands higher than the road there: the
        ground's triangles then stay under every ribbon, also where two stretches of road (a
        hairpin's legs) claim the same ground."""
        cap = {}
        reach = SHOULDER_HALF_AND_VERGE
        steps = [-reach + k * reach / 4 for k in range(9)]
        for p in self.samples:
            lx, lz = p.tz, -p.tx
            for u in steps:
                x, z = p.x + lx * u, p.z + lz * u
                y = p.h + p.bank * u - (BRIDGE_CLEARANCE if p.bridge else SINK)
                i, j = int(math.floor((x - self.x0) / CELL)), int(math.floor((z - self.z0) / CELL))
                for b in (j, j + 1):
                    for a in (i, i + 1):
                        if 0 <= a < self.nx and 0 <= b < self.nz:
                            k = b * self.nx + a
                            if y < cap.get(k, FAR):
                                cap[k] = y
        for k, y in cap.items():
            if self.height[k] > y:
                self.height[k] = y

    def open_sight(self, a, b, eye, target, clearance=1.0, slope=0.3):
        """Lowers the land between road points `a` and `b` where it hides the banner over `b` from a
        driver's eye over `a`: a saddle a little under the line of sight, CELL * 1.5 wide at its
        floor and its sides rising at `slope`. Ground by a road is left as it is."""
        ax, ay, az = a.x, a.h + eye, a.z
        bx, by, bz = b.x, b.h + target, b.z
        dx, dz = bx - ax, bz - az
        length2 = dx * dx + dz * dz
        if length2 < 1.0:
            return
        floor = CELL * 1.5
        reach = floor + 150.0
        i0 = max(0, int((min(ax, bx) - reach - self.x0) // CELL))
        i1 = min(self.nx - 1, int((max(ax, bx) + reach - self.x0) // CELL) + 1)
        j0 = max(0, int((min(az, bz) - reach - self.z0) // CELL))
        j1 = min(self.nz - 1, int((max(az, bz) + reach - self.z0) // CELL) + 1)
        keep = SHOULDER_HALF_AND_VERGE + CELL / 2
        near = SHOULDER_HALF_AND_VERGE + CELL * 1.5  # a corner of a cell some road crosses
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                idx = j * self.nx + i
                d = self.distance[idx]
                if d < keep:
                    continue
                x, z = self.xz(i, j)
                t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / length2))
                off = math.hypot(x - ax - dx * t, z - az - dz * t)
                cap = ay + (by - ay) * t - clearance + slope * max(0.0, off - floor)
                if d < near:  # never so low that the ground falls away from under a road
                    cap = max(cap, self.samples[self.nearest[idx]].h - 2.0)
                if self.height[idx] > cap:
                    self.height[idx] = cap

    def ground_height(self, x, z):
        """The ground's height at (x, z) exactly as its triangles have it."""
        fi, fj = (x - self.x0) / CELL, (z - self.z0) / CELL
        i, j = int(math.floor(fi)), int(math.floor(fj))
        i = max(0, min(self.nx - 2, i))
        j = max(0, min(self.nz - 2, j))
        u, v = fi - i, fj - j
        h = self.height
        a = h[j * self.nx + i]
        b = h[j * self.nx + i + 1]
        c = h[(j + 1) * self.nx + i]
        d = h[(j + 1) * self.nx + i + 1]
        # Each cell is cut along its (i, j)-(i+1, j+1) diagonal.
        if u >= v:
            return a + (b - a) * u + (d - b) * v
        return a + (d - c) * u + (c - a) * v

    def road_distance(self, x, z):
        """Metres from (x, z) to the nearest road point, near enough: through the lattice points round it."""
        fi, fj = (x - self.x0) / CELL, (z - self.z0) / CELL
        i, j = int(math.floor(fi)), int(math.floor(fj))
        best = FAR
        for b in (j, j + 1):
            for a in (i, i + 1):
                if 0 <= a < self.nx and 0 <= b < self.nz:
                    k = self.nearest[b * self.nx + a]
                    # The lattice point's nearest is near the spot's: the true one is a few points along.
                    for q in range(max(0, k - 10), min(len(self.samples), k + 11)) if k >= 0 else ():
                        p = self.samples[q]
                        best = min(best, math.hypot(x - p.x, z - p.z))
        return best

    # --- meshes
    def ground_at(self, i, j, slope):
        """The ground at lattice point (i, j): its colour, and how much of it is each kind of surface
        picture (the themes' own ground, snow over their snow line, sand under their shore line,
        rock on steep slopes). The colour blends smoothly; the pictures go by triangle."""
        mix = self.mix_at(i, j)
        total = sum(mix.values()) or 1.0
        h = self.height[j * self.nx + i]
        colour = [0.0, 0.0, 0.0]
        rock = [0.0, 0.0, 0.0]
        kinds = {}
        for name, w in mix.items():
            w /= total
            g = self._colours[name]
            own, t = g["grass"], 0.0
            if g.get("snow_above") is not None:
                t = smoothstep(g["snow_above"] - SNOW_BLEND, g["snow_above"] + SNOW_BLEND, h)
                cover, kind = SNOW_COLOUR, "snow"
            elif g.get("sand_below") is not None:
                t = 1.0 - smoothstep(g["sand_below"] - SAND_BLEND, g["sand_below"] + SAND_BLEND, h)
                cover, kind = g.get("sand", SAND_COLOUR), "sand"
            for c in range(3):
                colour[c] += w * (own[c] + (cover[c] - own[c]) * t if t else own[c])
                rock[c] += w * g["rock"][c]
            kinds[g["surface"]] = kinds.get(g["surface"], 0.0) + w * (1.0 - t)
            if t:
                kinds[kind] = kinds.get(kind, 0.0) + w * t
        t = smoothstep(ROCK_FROM, ROCK_TO, slope)
        if t:
            kinds = {k: v * (1.0 - t) for k, v in kinds.items()}
            kinds["rock"] = kinds.get("rock", 0.0) + t
        return [colour[c] + (rock[c] - colour[c]) * t for c in range(3)], kinds

    def chunk_objs(self, ci, cj):
        """One chunk as OBJ texts, one per kind of surface picture its triangles take, each
        vertex relative to the chunk's corner and coloured by theme, height and slope; and that
        corner. A triangle takes the kind its three corners hold most of."""
        nx = self.nx
        i0, j0 = ci * CHUNK_CELLS, cj * CHUNK_CELLS
        ox, oz = self.xz(i0, j0)
        w = CHUNK_CELLS + 1
        vertex_lines, vertex_kinds = [], []
        for j in range(j0, j0 + CHUNK_CELLS + 1):
            for i in range(i0, i0 + CHUNK_CELLS + 1):
                h = self.height[j * nx + i]
                hx = self.height[j * nx + min(nx - 1, i + 1)] - self.height[j * nx + max(0, i - 1)]
                hz = self.height[min(self.nz - 1, j + 1) * nx + i] - self.height[max(0, j - 1) * nx + i]
                slope = math.hypot(hx, hz) / (2 * CELL)
                (r, g, b), kinds = self.ground_at(i, j, slope)
                x, z = self.xz(i, j)
                vertex_lines.append("v %g %.2f %g %.2f %.2f %.2f" % (x - ox, h, z - oz, r, g, b))
                vertex_kinds.append(kinds)
        by_kind = {}
        for j in range(CHUNK_CELLS):
            for i in range(CHUNK_CELLS):
                a = j * w + i
                b, c, d = a + 1, a + w, a + w + 1
                # Counter-clockwise seen from above (y up): a, d, b and a, c, d.
                for tri in ((a, d, b), (a, c, d)):
                    weights = {}
                    for v in tri:
                        for k, x in vertex_kinds[v].items():
                            weights[k] = weights.get(k, 0.0) + x
                    kind = max(sorted(weights), key=lambda k: weights[k])
                    by_kind.setdefault(kind, []).append(tri)
        texts = {}
        for kind, tris in sorted(by_kind.items()):
            index = {}
            lines = []
            for tri in tris:
                for v in tri:
                    if v not in index:
                        index[v] = len(index) + 1
                        lines.append(vertex_lines[v])
            lines += ["f %d %d %d" % tuple(index[v] for v in tri) for tri in tris]
            texts[kind] = "\n".join(lines) + "\n"
        return texts, (ox, oz)


SHOULDER_HALF_AND_VERGE = 18.0  # terrain_roads.SHOULDER_HALF + VERGE


def _bilinear(values, nx, nz, fi, fj):
    i = max(0, min(nx - 2, int(math.floor(fi))))
    j = max(0, min(nz - 2, int(math.floor(fj))))
    u, v = min(1.0, max(0.0, fi - i)), min(1.0, max(0.0, fj - j))
    a = values[j * nx + i]
    b = values[j * nx + i + 1]
    c = values[(j + 1) * nx + i]
    d = values[(j + 1) * nx + i + 1]
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v
