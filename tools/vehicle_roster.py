"""The garage's vehicles, in garage order: each is defined here and only here.

Vehicle number n (from 1) is row n. The garage scene (make_main_menu.py)
takes the name, tagline, price, colour and body, and the card's bars
figured from the tuning (vehicle_figures.py); the play scene
(make_gameplay.py) takes the colour, tuning and body. Both draw the body,
on its own wheels, with vehicle_body.py.

Prices: vehicle 1 is always unlocked and free. Only vehicles 1 to
FLAGGED_VEHICLES have an unlock flag in the store, so 2 to 6 are sold for
coins and a vehicle beyond the sixth is free and never locked: its price must
be 0, or the garage would show a price it never charges. check() holds the
roster to this; the generators call it before they write.

A completed level pays 150 coins and an unlock needs strictly more coins than
the price, so vehicles 2 to 6 take 4, 5, 6, 7 and 9 more completions in turn.
"""

from collections import namedtuple

from vehicle_body import Body, CHROME, DARK_TRIM, GLASS, HEADLIGHT, ORANGE, PAINT, TYRE, Part

# The number of vehicles with an unlock flag ("Vehicle1" ... "Vehicle6"); the garage's own rule.
FLAGGED_VEHICLES = 6

# How a vehicle drives, as the play scene's Rigidbody and VehicleController get it:
#   mass       kg
#   engine     N at full throttle over the driven wheels; with `drag` it sets the pull and the top speed
#   drag       N per (m/s)^2 of air drag
#   brake      N at full brake over all wheels
#   drive      driven wheels: "front", "rear" or "all"
#   grip       tyre grip (a friction coefficient): the most a tyre holds before it slides
#   rear_grip  0.1..1: the rear tyres' share of that grip running straight; below 1 the tail lets go first at
#              the limit and the car drifts, its rear gripping fully again by about 7 degrees of slip
#   cornering  g of sideways pull that full lock asks for at speed; above what the tyres hold, the car drifts
#   steer      degrees of lock at walking pace; steer_rate: degrees per second the wheels turn
#   roll       0..1: how far cornering leans the body; anti_roll: the bars that hold it level
#   stiffness  spring per kg of car; damping while extending; travel: metres the spring may compress
#   air        share of pitch and roll spin lost per second in the air, so jumps land flat
# The garage's bars are figured from these (vehicle_figures.py), never set by hand.
Tuning = namedtuple("Tuning", "mass engine drag brake drive grip rear_grip cornering steer steer_rate roll anti_roll "
                              "stiffness damping travel air")
Vehicle = namedtuple("Vehicle", "name tagline price colour tuning body")

ROSTER = [
    Vehicle("HATCHBACK", "Light, nimble and always ready", 0, (0.86, 0.16, 0.14, 1),
            Tuning(1050, 4400, 2.53, 10700, "front", 1.6, 1.0, 1.30, 34, 200, 0.20, 6.0, 32, 3.2, 0.22, 3.0), Body(
                parts=[
                    Part("Body", "box", (0, 0.62, 0), (1.76, 0.56, 3.7), PAINT, shadow=True),
                    Part("Cabin", "box", (0, 1.16, -0.35), (1.52, 0.56, 2.1), GLASS),
                    Part("Roof", "box", (0, 1.46, -0.4), (1.56, 0.07, 1.9), PAINT),
                ],
                width=1.76, lights=(0.7, 1.86, -1.86), bumpers=(0.42, 1.86, -1.86),
                windows=(1.52, 1.17, 0.71, -1.41), exhausts=(0.36, -1.86), wheels=(0.86, 1.2, 0.36, 0.3))),
    Vehicle("PICKUP", "Carries the load up any hill", 500, (0.15, 0.42, 0.86, 1),
            Tuning(1650, 5750, 3.54, 13800, "rear", 1.45, 1.0, 1.05, 30, 140, 0.30, 8.0, 28, 3.0, 0.28, 3.0), Body(
                parts=[
                    Part("Body", "box", (0, 0.72, 0), (1.9, 0.62, 4.7), PAINT, shadow=True),
                    Part("Cab", "box", (0, 1.34, 0.55), (1.78, 0.66, 1.7), GLASS),
                    Part("CabRoof", "box", (0, 1.7, 0.55), (1.82, 0.08, 1.6), PAINT),
                    Part("BedSideL", "box", (0.9, 1.2, -1.35), (0.1, 0.36, 1.9), PAINT),
                    Part("BedSideR", "box", (-0.9, 1.2, -1.35), (0.1, 0.36, 1.9), PAINT),
                    Part("Tailgate", "box", (0, 1.2, -2.3), (1.9, 0.36, 0.1), PAINT),
                    Part("Grille", "box", (0, 0.78, 2.36), (1.3, 0.3, 0.05), CHROME),
                ],
                width=1.9, lights=(0.86, 2.36, -2.36), bumpers=(0.48, 2.38, -2.38),
                windows=(1.78, 1.38, 1.41, -0.31), exhausts=(0.4, -2.38), wheels=(0.92, 1.5, 0.42, 0.34))),
    Vehicle("ROADSTER", "Low, loud and very quick", 700, (1.0, 0.76, 0.1, 1),
            Tuning(1150, 6430, 2.19, 13800, "rear", 1.85, 0.4, 1.50, 30, 220, 0.06, 12.0, 40, 3.8, 0.16, 4.0), Body(
                parts=[
                    Part("Body", "box", (0, 0.5, 0), (1.9, 0.4, 4.1), PAINT, shadow=True),
                    Part("Nose", "ramp", (0, 0.78, 1.3), (1.8, 0.18, 1.3), PAINT),
                    Part("Cabin", "box", (0, 0.9, -0.45), (1.4, 0.4, 1.4), GLASS),
                    Part("SpoilerWing", "box", (0, 1.08, -1.95), (1.8, 0.06, 0.36), DARK_TRIM),
                    Part("SpoilerPostL", "box", (0.6, 0.86, -1.95), (0.08, 0.36, 0.12), DARK_TRIM),
                    Part("SpoilerPostR", "box", (-0.6, 0.86, -1.95), (0.08, 0.36, 0.12), DARK_TRIM),
                    Part("Stripe", "box", (0, 0.71, 0), (0.32, 0.02, 4.12), DARK_TRIM),
                ],
                width=1.9, lights=(0.56, 2.06, -2.06), bumpers=(0.36, 2.08, -2.08),
                windows=(1.4, 0.92, 0.26, -1.16), exhausts=(0.34, -2.08), wheels=(0.9, 1.3, 0.34, 0.32))),
    Vehicle("RANGER", "Rides high over rough roads", 900, (0.18, 0.58, 0.3, 1),
            Tuning(1700, 6370, 3.43, 15600, "all", 1.5, 1.0, 1.15, 31, 150, 0.30, 8.0, 26, 3.0, 0.32, 3.0), Body(
                parts=[
                    Part("Body", "box", (0, 0.92, 0), (2.0, 0.8, 4.3), PAINT, shadow=True),
                    Part("Cabin", "box", (0, 1.62, -0.25), (1.86, 0.62, 2.8), GLASS),
                    Part("Roof", "box", (0, 1.96, -0.25), (1.9, 0.08, 2.7), PAINT),
                    Part("RackL", "box", (0.7, 2.06, -0.25), (0.06, 0.08, 2.4), CHROME),
                    Part("RackR", "box", (-0.7, 2.06, -0.25), (0.06, 0.08, 2.4), CHROME),
                    Part("SpareWheel", "cylinder", (0, 1.1, -2.25), (0.8, 0.22, 0.8), TYRE, rotation=(90, 0, 0)),
                    Part("SkidPlate", "box", (0, 0.5, 2.1), (1.6, 0.16, 0.2), CHROME),
                ],
                width=2.0, lights=(1.06, 2.16, -2.16), bumpers=(0.6, 2.18, -2.18),
                windows=(1.86, 1.64, 1.16, -1.66), exhausts=(0.46, -2.18), wheels=(0.96, 1.4, 0.46, 0.36))),
    Vehicle("RALLY", "Built for gravel and jumps", 1100, (0.95, 0.95, 0.97, 1),
            Tuning(1200, 6275, 2.51, 13600, "all", 1.75, 0.5, 1.40, 34, 240, 0.16, 7.0, 34, 3.4, 0.26, 3.0), Body(
                parts=[
                    Part("Body", "box", (0, 0.66, 0), (1.84, 0.58, 3.9), PAINT, shadow=True),
                    Part("Cabin", "box", (0, 1.22, -0.3), (1.56, 0.56, 2.1), GLASS),
                    Part("Roof", "box", (0, 1.52, -0.35), (1.6, 0.07, 1.9), PAINT),
                    Part("StripeL", "box", (0.3, 0.96, 0), (0.22, 0.02, 3.92), ORANGE),
                    Part("StripeR", "box", (-0.3, 0.96, 0), (0.22, 0.02, 3.92), ORANGE),
                    Part("RoofScoop", "box", (0, 1.62, 0.2), (0.5, 0.14, 0.6), DARK_TRIM),
                    Part("LightBar", "box", (0, 1.6, 0.55), (1.3, 0.12, 0.12), HEADLIGHT, emissive=1.0),
                    # Behind the rear wheels of both the garage and the play scene.
                    Part("MudFlapL", "box", (0.86, 0.3, -1.75), (0.3, 0.34, 0.04), ORANGE),
                    Part("MudFlapR", "box", (-0.86, 0.3, -1.75), (0.3, 0.34, 0.04), ORANGE),
                ],
                width=1.84, lights=(0.74, 1.96, -1.96), bumpers=(0.44, 1.96, -1.96),
                windows=(1.56, 1.23, 0.76, -1.36), exhausts=(0.38, -1.96), wheels=(0.88, 1.25, 0.38, 0.32))),
    Vehicle("MONSTER", "Crushes everything in its way", 1300, (0.52, 0.22, 0.78, 1),
            Tuning(2400, 10760, 5.13, 18500, "all", 1.4, 1.0, 0.98, 30, 120, 0.30, 10.0, 22, 2.8, 0.40, 3.0), Body(
                parts=[
                    Part("Chassis", "box", (0, 1.0, 0), (1.4, 0.3, 3.4), DARK_TRIM),
                    Part("Body", "box", (0, 1.62, 0), (2.1, 0.7, 3.8), PAINT, shadow=True),
                    Part("Cabin", "box", (0, 2.24, -0.3), (1.8, 0.56, 1.8), GLASS),
                    Part("Roof", "box", (0, 2.56, -0.3), (1.84, 0.08, 1.7), PAINT),
                    # A hoop behind the cab whose lower half sinks into the body.
                    Part("RollBar", "torus", (0, 1.97, -1.35), (1.7, 0.2, 1.0), CHROME, rotation=(90, 0, 0)),
                    Part("ShockL", "cylinder", (0.74, 1.2, 1.3), (0.14, 0.7, 0.14), ORANGE),
                    Part("ShockR", "cylinder", (-0.74, 1.2, 1.3), (0.14, 0.7, 0.14), ORANGE),
                ],
                width=2.1, lights=(1.76, 1.91, -1.91), bumpers=(1.3, 1.94, -1.94),
                windows=(1.8, 2.26, 0.61, -1.21), exhausts=(1.0, -1.75), wheels=(1.2, 1.35, 0.8, 0.62))),
]


def check(roster=ROSTER):
    """Raises ValueError naming the first vehicle whose price breaks the garage's unlock rule."""
    if not roster:
        raise ValueError("vehicle_roster.py: the garage needs at least one vehicle")
    for number, v in enumerate(roster, start=1):
        where = "vehicle_roster.py: vehicle %d (%s)" % (number, v.name)
        if not 0.1 <= v.tuning.rear_grip <= 1.0:
            raise ValueError(where + ": rear_grip %g must lie in 0.1..1 (the rear tyres' share of the grip)"
                             % v.tuning.rear_grip)
        if number == 1 and v.price != 0:
            raise ValueError(where + " is always unlocked, so its price must be 0, not %d" % v.price)
        if 1 < number <= FLAGGED_VEHICLES and v.price <= 0:
            raise ValueError(where + " starts locked and is sold for coins: its price must be above 0")
        if number > FLAGGED_VEHICLES and v.price != 0:
            raise ValueError(where + " has no unlock flag, so it is free and never locked: its price must be 0, "
                             "not %d" % v.price)
    return roster
