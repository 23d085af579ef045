"""Street lamps along a night road: posts at the edge of the shoulder on
alternating sides, each with an arm over the road, a glowing head and a warm
light under it, so the road ahead has pools of light as the car drives.

Lamps stand every LAMP_SPACING metres, and in pairs (one each side) a little
before and after every checkpoint gate and every junction, where a driver
needs to see the most. None stands on a bridge, on another road or inside a
keep-out circle. The posts are solid, on the scenery layer, like the marker
posts; the lights shine only under a night look.
"""

import math

import terrain_roads
from scene_kit import obj, part, point_light

LAMP_SPACING = 50.0          # metres between lamps along the road, alternating sides
FIRST_LAMP = 25.0            # the first lamp this far down the road; off the marker posts' 60 m beat
PAIR_OFFSET = 20.0           # a gate's or junction's pair stands this far before and after it
LAMP_LATERAL = terrain_roads.SHOULDER_HALF + 2.5  # the post's foot, from the road's centre
ARM_REACH = 4.5              # the arm carries the head this far in over the road
POST_HEIGHT = 7.0
POST_SINK = 1.0              # the post runs this far into the verge, which falls away from the road
LIGHT_RANGE = 26.0
LIGHT_INTENSITY = 3.2
NEAR_ANOTHER = 12.0          # no lamp this close to one already placed

POST = (0.22, 0.22, 0.24, 1)
HEAD = (1.0, 0.86, 0.6, 1)
LIGHT = (1.0, 0.82, 0.55, 1)


def lamp_post(name, foot, heading, side, layer):
    """A post at `foot` (x, y, z) on the road's `side` (+1 left, -1 right of a car driving along `heading`)."""
    inward = -side
    head_at = (inward * ARM_REACH, POST_HEIGHT - 0.15, 0)
    light = point_light(LIGHT, LIGHT_RANGE, LIGHT_INTENSITY)
    light["nightOnly"] = True
    post = part("Post", "cylinder", (0, (POST_HEIGHT - POST_SINK) / 2, 0), (0.22, POST_HEIGHT + POST_SINK, 0.22),
                POST, layer=layer)
    post["components"] = post["components"] + [{"type": "BoxCollider"}]
    return obj(name, position=foot, rotation=(0, heading, 0), children=[
        post,
        part("Arm", "box", (inward * ARM_REACH / 2, POST_HEIGHT, 0), (ARM_REACH, 0.14, 0.14), POST, layer=layer),
        part("Head", "box", head_at, (0.9, 0.22, 0.5), HEAD, emissive=1.0, layer=layer),
        obj("Light", position=(head_at[0], head_at[1] - 0.3, 0), components=[light]),
    ])


def lamp_spots(road, gate_spots, junctions):
    """(s, side) of every lamp down `road`: the steady beat, then a pair either side of each gate (s along the
    road) and each junction ((x, z) on the road)."""
    spots = []
    s, side = FIRST_LAMP, 1
    while s < road.length - 10.0:
        spots.append((s, side))
        s += LAMP_SPACING
        side = -side
    for g in gate_spots:
        spots += [(g - PAIR_OFFSET, 1), (g - PAIR_OFFSET, -1), (g + PAIR_OFFSET, 1), (g + PAIR_OFFSET, -1)]
    for jx, jz in junctions:
        at = min(road.points, key=lambda p: (p.x - jx) ** 2 + (p.z - jz) ** 2).s
        spots += [(at - PAIR_OFFSET, 1), (at - PAIR_OFFSET, -1), (at + PAIR_OFFSET, 1), (at + PAIR_OFFSET, -1)]
    return spots


def lamp_posts(road, land, keep_out, layer, gate_spots=(), junctions=()):
    """The "Lamps" group of `road`. Lamps that would stand on a bridge, on a road (land.road_distance), inside a
    keep-out circle ((x, z, radius)) or next to a lamp already placed are left out."""
    placed = []
    lamps = []
    for s, side in lamp_spots(road, gate_spots, junctions):
        if s < 5.0 or s > road.length - 5.0:
            continue
        p = road.point_at(s)
        if p.bridge:
            continue
        x, y, z = p.at(side * LAMP_LATERAL)
        if land.road_distance(x, z) < LAMP_LATERAL - 1.0:
            continue
        if any(math.hypot(x - a, z - b) < rad for a, b, rad in keep_out):
            continue
        if any(math.hypot(x - a, z - b) < NEAR_ANOTHER for a, b in placed):
            continue
        placed.append((x, z))
        lamps.append(lamp_post("Lamp%d" % (len(lamps) + 1), (x, y, z), p.heading(), side, layer))
    return obj("Lamps", children=lamps)
