"""What a player feels of each vehicle's tuning, figured the way the game drives it, and the
garage's bars made from those figures.

The figures: the top speed, the time from 0 to 100 km/h, the distance it takes to stop from
100 km/h, and the radius of its path at full lock at 100 km/h. They follow the play scene's
driving model: the engine's pull against air drag and the road's rolling drag, the brakes with
that drag, and steering at speed that asks for the tuning's `cornering` pull, or less when the
tyres hold less. tests/game/vehicle_handling_test.cpp drives the play scene's cars and checks
that they come out in the order these figures give.
"""

import math
from collections import namedtuple

G = 9.81
ASPHALT_ROLLING = 0.015   # the rolling drag of asphalt, as a share of the weight (platform/physics/surface.cpp)
KMH_100 = 100 / 3.6
# The tyres hold this share of their grip sideways at the limit: the weight moves to the outer wheels,
# which then give less per kilogram.
SIDE_GRIP_SHARE = 0.85

Figures = namedtuple("Figures", "top_kmh zero_to_100 stop_100 radius_100")


def _pull(t, v):
    return t.engine - t.drag * v * v - ASPHALT_ROLLING * t.mass * G


def figures(t):
    # Top speed: where the engine's pull is all used up by drag.
    top = math.sqrt(max(t.engine - ASPHALT_ROLLING * t.mass * G, 0.0) / t.drag)
    dt = 0.001
    v, time = 0.0, 0.0
    while v < KMH_100 and time < 60.0:
        v += _pull(t, v) / t.mass * dt
        time += dt
    v, distance = KMH_100, 0.0
    while v > 0.0:
        decel = (t.brake + t.drag * v * v + ASPHALT_ROLLING * t.mass * G) / t.mass
        v -= min(decel, 2 * t.grip * G) * dt
        distance += max(v, 0.0) * dt
    radius = KMH_100 ** 2 / (G * min(t.cornering, t.grip * SIDE_GRIP_SHARE))
    return Figures(top * 3.6, time, distance, radius)


def _share(value, worst, best):
    """0..1 along the way from `worst` to `best`, kept a little off either end so every bar shows."""
    f = (value - worst) / (best - worst)
    return round(min(max(f, 0.05), 1.0), 3)


# Each bar: its caption, and how a figure fills it (worst figure empty, best full).
BARS = (
    ("SPEED", lambda f: _share(f.top_kmh, 120.0, 200.0)),
    ("ACCELERATION", lambda f: _share(f.zero_to_100, 12.0, 5.0)),
    ("HANDLING", lambda f: _share(f.radius_100, 100.0, 45.0)),
    ("BRAKES", lambda f: _share(f.stop_100, 60.0, 25.0)),
)


def bars(t):
    """[(caption, 0..1)] for the garage's card."""
    f = figures(t)
    return [(caption, fill(f)) for caption, fill in BARS]


if __name__ == "__main__":
    import vehicle_roster
    for v in vehicle_roster.ROSTER:
        f = figures(v.tuning)
        print("%-10s top %5.1f km/h  0-100 %4.1f s  stop %4.1f m  radius %5.1f m  bars %s"
              % (v.name, f.top_kmh, f.zero_to_100, f.stop_100, f.radius_100, bars(v.tuning)))
