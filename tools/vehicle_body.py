"""Builds a vehicle's low-poly body from its parameters in vehicle_roster.py.

The garage and the play scene draw the same body on wheels of the same
size. They differ only in what they pass here: where the ground is under the
model's origin, and whether the body brings its own wheels (the garage) or
hangs over the play scene's physics wheels, which bring their own tyres.

Body coordinates: metres, the ground at y 0 under wheels of the body's own
size, the vehicle facing +z, +x is its left.
"""

from collections import namedtuple

from scene_kit import part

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


def body_parts(body, paint, ground=0.0, own_wheels=True):
    """The body's objects, to hang under the vehicle's object.

    `ground` is the ground's height in the vehicle object's frame, and `own_wheels` adds the body's own
    four wheels (tyre and rim) on that ground.
    """
    dy = ground
    out = []
    for p in body.parts + _trim(body):
        x, y, z = p.position
        colour = paint if p.colour == PAINT else p.colour
        out.append(part(p.name, p.kind, (x, y + dy, z), p.scale, colour, rotation=p.rotation, emissive=p.emissive,
                        shadow=p.shadow))
    if own_wheels:
        out += _wheels(body, ground)
    return out


def exhaust_outlet(body, ground=0.0):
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
