"""Builds a vehicle's low-poly body from its parameters in vehicle_roster.py.

The garage and the play scene draw the same body on wheels of the same
size. They differ only in what they pass here: where the ground is under the
model's origin, and whether the body brings its own wheels (the garage) or
hangs over the play scene's physics wheels, which bring their own tyres.

Body coordinates: metres, the ground at y 0 under wheels of the body's own
size, the vehicle facing +z, +x is its left.
"""

from collections import namedtuple

from scene_kit import part, r, vec

PAINT = "paint"  # stands for the vehicle's own colour in a part list

TYRE = (0.08, 0.08, 0.09, 1)
RIM = (0.75, 0.77, 0.80, 1)
GLASS = (0.2, 0.29, 0.4, 1)
PANE = (0.08, 0.12, 0.18, 1)
HEADLIGHT = (1.0, 0.96, 0.82, 1)
TAILLIGHT = (0.95, 0.1, 0.08, 1)
CHROME = (0.82, 0.84, 0.88, 1)
DARK_TRIM = (0.12, 0.12, 0.14, 1)
ORANGE = (0.96, 0.6, 0.1, 1)

# One primitive of a body: `colour` is a colour or PAINT.
Part = namedtuple("Part", "name kind position scale colour rotation emissive shadow",
                  defaults=(None, None, False))

# The body of one vehicle:
#   parts     the vehicle's own panels (one of them, the largest, casts the shadow)
#   width     body width; the bumpers and lights spread over it
#   lights    (height, front z, rear z) of the head- and taillights
#   bumpers   (height, front z, rear z)
#   windows   (cabin width, height, windscreen z, rear window z): darker panes on the glass cabin
#   exhausts  (height, z of the pipe ends)
#   wheels    (half track, half wheelbase, radius, width) of its own wheels, in the garage and in play
Body = namedtuple("Body", "parts width lights bumpers windows exhausts wheels")

EXHAUST_X = 0.55


def _trim(body):
    """The parts every body has, placed from its parameters."""
    w = body.width
    ly, lf, lr = body.lights
    by, bf, br = body.bumpers
    ww, wy, wf, wr = body.windows
    ey, er = body.exhausts
    return [
        Part("Windscreen", "box", (0, wy, wf), (ww - 0.2, 0.4, 0.03), PANE),
        Part("RearWindow", "box", (0, wy, wr), (ww - 0.2, 0.36, 0.03), PANE),
        Part("BumperFront", "box", (0, by, bf), (w + 0.04, 0.18, 0.14), DARK_TRIM),
        Part("BumperRear", "box", (0, by, br), (w + 0.04, 0.18, 0.14), DARK_TRIM),
        # Large enough to read from the chase camera as well as in the showroom.
        Part("HeadlightL", "box", (w * 0.32, ly, lf), (0.36, 0.15, 0.06), HEADLIGHT, emissive=1.0),
        Part("HeadlightR", "box", (-w * 0.32, ly, lf), (0.36, 0.15, 0.06), HEADLIGHT, emissive=1.0),
        Part("TaillightL", "box", (w * 0.36, ly, lr), (0.32, 0.14, 0.06), TAILLIGHT, emissive=0.8),
        Part("TaillightR", "box", (-w * 0.36, ly, lr), (0.32, 0.14, 0.06), TAILLIGHT, emissive=0.8),
    ] + [Part("Exhaust" + side, "cylinder", (x, ey, er - 0.06), (0.14, 0.22, 0.14), CHROME, rotation=(90, 0, 0))
         for side, x in (("L", EXHAUST_X), ("R", -EXHAUST_X))]


def _wheels(body, ground):
    track, base, radius, width = body.wheels
    out = []
    for side, x in (("L", track), ("R", -track)):
        for end, z in (("Front", base), ("Rear", -base)):
            out.append(part(f"Wheel{end}{side}", "cylinder", (x, ground + radius, z), (radius * 2, width, radius * 2), TYRE,
                            rotation=(0, 0, 90), children=[
                                part("Rim", "cylinder", (0, 0, 0), (0.62, 1.04, 0.62), RIM)]))
    return out


# Panels a crash can dent: the painted boxes and ramps of the vehicle's own parts. Glass, trim, lights
# and wheels are left as they are.
DENTABLE_KINDS = ("box", "ramp")


def is_panel(p):
    return p.colour == PAINT and p.kind in DENTABLE_KINDS


def panel_names(body):
    """The names of the body's dentable panels, in the order body_parts lists them."""
    return [p.name for p in body.parts if is_panel(p)]


def panel(name, kind, position, size, colour, cell, rotation=None, shadow=False):
    """A dentable panel: unit scale, its size baked into a mesh cut into cells of `cell` metres, so a
    dent has vertices to move and the damage (which scales by the vehicle's own scale only) meets
    the panel as it is drawn."""
    o = part(name, kind, position, None, colour, rotation=rotation, shadow=shadow)
    o["components"].append({"type": "MeshFilter", "size": vec(*size), "cellSize": r(cell)})
    return o


def body_parts(body, paint, ground=0.0, lift=0.0, own_wheels=True, panel_cell=None):
    """The body's objects, to hang under the vehicle's object.

    `ground` is the ground's height in the vehicle object's frame, `lift` raises the body over it, and
    `own_wheels` adds the body's own four wheels (tyre and rim) on that ground. With `panel_cell` the
    painted panels are made dentable (see panel()), cut into cells of that many metres, and the rest of
    the shell carries its mesh too (uncut), for the hull the body collides as.
    """
    dy = ground
    out = []
    for p in body.parts + _trim(body):
        x, y, z = p.position
        colour = paint if p.colour == PAINT else p.colour
        if panel_cell and is_panel(p):
            out.append(panel(p.name, p.kind, (x, y + dy, z), p.scale, colour, panel_cell, rotation=p.rotation,
                             shadow=p.shadow))
            continue
        if panel_cell and p.name in SHELL:
            # Glass and frame of the shell: never dented, but part of the hull the body collides as, so the
            # hull fills the shell as the panels alone (a Monster's high body over its frame) would not.
            out.append(panel(p.name, p.kind, (x, y + dy, z), p.scale, colour, 0, rotation=p.rotation,
                             shadow=p.shadow))
            continue
        out.append(part(p.name, p.kind, (x, y + dy, z), p.scale, colour, rotation=p.rotation, emissive=p.emissive,
                        shadow=p.shadow))
    if own_wheels:
        out += _wheels(body, ground)
    return out


def extent(body):
    """(width, top, front z, rear z) of the body's parts and trim, in body coordinates: the box a
    collider of the whole vehicle fills."""
    width, top = body.width, 0.0
    front, rear = -1e9, 1e9
    for p in body.parts + _trim(body):
        x, y, z = p.position
        sx, sy, sz = p.scale if isinstance(p.scale, (list, tuple)) else (p.scale,) * 3
        if p.rotation:
            sx = sy = sz = max(sx, sy, sz)  # turned: the largest side, every way
        width = max(width, 2 * abs(x) + sx)
        top = max(top, y + sy / 2)
        front = max(front, z + sz / 2)
        rear = min(rear, z - sz / 2)
    return width, top, front, rear


def exhaust_outlet(body, ground=0.0, lift=0.0):
    """(height, z) just behind the exhaust pipes, where the speed flames start."""
    ey, er = body.exhausts
    return ey + ground, er - 0.12


# The parts a collider wraps: the shell of the car, not its trim.
SHELL = ("Body", "Chassis", "Cabin", "Cab", "Roof", "CabRoof")


def shell_box(body, ground=0.0):
    """(size, centre) of the box round the body's shell, the ground `ground` under the origin."""
    lo = [float("inf")] * 3
    hi = [float("-inf")] * 3
    for p in body.parts:
        if p.name not in SHELL:
            continue
        for axis in range(3):
            lo[axis] = min(lo[axis], p.position[axis] - p.scale[axis] / 2)
            hi[axis] = max(hi[axis], p.position[axis] + p.scale[axis] / 2)
    size = tuple(hi[a] - lo[a] for a in range(3))
    centre = tuple((hi[a] + lo[a]) / 2 + (ground if a == 1 else 0.0) for a in range(3))
    return size, centre


def shell_inertia(body, mass):
    """The moments of inertia (kg m^2 about the body's own axes) of a solid box the size of shell_box() with
    the vehicle's mass: the turning feel every vehicle was tuned with. The collider is the hull of the
    panels, whose own moments differ and change with every dent; set on the body, these hold."""
    (w, h, l), _ = shell_box(body)
    k = mass / 12.0
    return k * (h * h + l * l), k * (w * w + l * l), k * (w * w + h * h)
