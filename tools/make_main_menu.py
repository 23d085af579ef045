#!/usr/bin/env python3
"""Writes content/scenes/main_menu.json, the scene "Main Menu".

One scene holds four screens that hand over by switching each other's
objects on and off:

  * the main menu: title, Play, rate, more games and two cross-promotion
    buttons (shown once the release date has come) over the showroom, which
    the menu camera circles, and the games service's column: who is signed
    in, the leaderboard and the achievements;
  * the garage: the vehicles on the turntable, browsed left and right, with
    the coin counter, free coins, lock, price and unlock or select, and the
    garage camera orbiting the vehicle as the player drags;
  * the mode panel: career, jump levels, the free drive and free roam as
    cards in a sideways list whose centred card is drawn largest;
  * the career grid (ten levels on two pages) and the jump grid (five levels),
    each level button carrying its lock overlay as its first child and its
    level number as the argument of its binding.

Above them sit the dialogs (rate, exit, unlock, not enough coins, free coins,
locked level) and, on top of everything, the three loading panels, which are
modal so that nothing beneath takes a tap while a load is on its way. The
advert manager comes first; the menus' controls keep clear of its banner at
the bottom of the screen.

The UI is laid out on the 1280 x 720 logical screen; 3D content uses metres,
y up, vehicles facing +z.

Run from the repository root:  python3 tools/make_main_menu.py
The output is the same byte for byte on every run.
"""

import argparse
import math

import vehicle_figures
import vehicle_roster
from scene_kit import (WHITE, advert_manager, binding, button, curve, first_focus, icon_button, image, label,
                       light_animation, obj, orvel_manager, part, point_light, rect, scene_path, stretch, text_button,
                       write_scene)
from vehicle_body import body_parts, DARK_TRIM, HEADLIGHT, TYRE

# ---------------------------------------------------------------- configuration

# Store links. The game's own page is the one the result screen's rate link
# opens too; the three other titles are the maker's.
STORE_PAGE_LINK = "https://play.google.com/store/apps/details?id=com.ridgeway.driving"
CATALOG_PAGE_LINK = "https://play.google.com/store/apps/developer?id=Ridgeway+Games"
CROSS_PROMO_LINK_1 = "https://play.google.com/store/apps/details?id=com.ridgeway.canyontrucks"
CROSS_PROMO_LINK_2 = "https://play.google.com/store/apps/details?id=com.ridgeway.offroadrally"
CROSS_PROMO_LINK_3 = "https://play.google.com/store/apps/details?id=com.ridgeway.citycabs"
CROSS_PROMO_NAME_1 = "CANYON TRUCKS"
CROSS_PROMO_NAME_2 = "OFFROAD RALLY"
CROSS_PROMO_NAME_3 = "CITY CABS"

# The vehicles, their prices and their bodies: vehicle_roster.py.
VEHICLES = vehicle_roster.ROSTER

# Every wait behind a loading panel of the menu (Play, confirm, level start).
LOADING_SECONDS = 6

MODE_CARD_W, MODE_CARD_H = 240, 320
MODE_SPACING = 240          # 2.4 UI world units: neighbours of the centred card stay in its neighbour zone
MODE_CENTRED_SCALE = 1.15   # ScrollRectSnap width and Height
MODE_EASING = 8.0           # ScrollRectSnap speed

# ---------------------------------------------------------------- palette (sRGB 0..1, straight alpha)

BACKDROP = [0.05, 0.07, 0.11, 1.0]
PANEL_DIM = [0.05, 0.07, 0.11, 0.93]
CARD = [0.12, 0.14, 0.20, 0.97]
BAR = [0.04, 0.05, 0.09, 0.6]
TRACK = [0.20, 0.23, 0.31, 1.0]
GREEN = [0.20, 0.76, 0.36, 1.0]
ORANGE = [0.96, 0.60, 0.10, 1.0]
BLUE = [0.20, 0.50, 0.95, 1.0]
PURPLE = [0.56, 0.32, 0.86, 1.0]
RED = [0.84, 0.24, 0.20, 1.0]
PURPLE = [0.52, 0.36, 0.86, 1.0]
SLATE = [0.30, 0.34, 0.45, 1.0]
SLATE_SEE_THROUGH = [0.30, 0.34, 0.45, 0.85]
GOLD = [1.00, 0.80, 0.22, 1.0]
MUTED = [0.66, 0.70, 0.80, 1.0]
DIM = [0.0, 0.0, 0.0, 0.62]
LOADING = [0.03, 0.04, 0.07, 1.0]
INVISIBLE = [0.0, 0.0, 0.0, 0.0]

# ---------------------------------------------------------------- paths

MAIN_MENU = "/MainMenu"
GARAGE = "/VehicleSelection"
LEVELS = "/LevelSelection"
MENU_CAMERA = "/MenuCamera"
GARAGE_CAMERA = "/GarageCamera"
CARS = "/Cars"
FOCUS = "/Showroom/CameraFocus"
MENU_PANEL = "/MenuCanvas/MainMenuPanel"
MAIN_MENU_BAR = MENU_PANEL + "/TopBar"
GARAGE_PANEL = "/MenuCanvas/GaragePanel"
MODE_PANEL = "/MenuCanvas/ModePanel"
LEVEL_PANEL = "/MenuCanvas/LevelPanel"
JUMP_PANEL = "/MenuCanvas/JumpPanel"
DIALOGS = "/DialogCanvas"
LOADINGS = "/LoadingCanvas"

# ---------------------------------------------------------------- building blocks


def back_button(target, component, operation):
    return icon_button("BackButton", "back", rect(24, 24, 76, 64, (0.0, 0.0)), SLATE,
                       binding(target, component, operation))


def screen_title(title, subtitle):
    return [
        label("Title", title, 56, WHITE, rect(0, 28, 900, 70, (0.5, 0.0))),
        label("Subtitle", subtitle, 24, MUTED, rect(0, 98, 900, 32, (0.5, 0.0))),
    ]


def dialog(name, width, height, title, message, buttons, decoration=None, box_components=()):
    """A modal dim over the whole screen with the dialog's box in the middle."""
    box_children = list(decoration or [])
    box_children += [
        label("Title", title, 40, WHITE, rect(0, 96 if decoration else 36, width - 60, 50, (0.5, 0.0))),
        label("Message", message, 24, MUTED, rect(0, 152 if decoration else 96, width - 80, 64, (0.5, 0.0))),
    ]
    box_children += buttons
    return obj(name, [stretch(), {"type": "Panel", "color": DIM, "rounding": 0, "modal": True}], [
        obj("Box", [rect(0, 0, width, height), {"type": "Panel", "color": CARD, "rounding": 24, "style": "dialog"}]
            + list(box_components), box_children),
    ], active=False)


def inactive(o):
    """The object `o`, switched off until a component shows it."""
    return {"name": o["name"], "active": False, **{k: v for k, v in o.items() if k != "name"}}


def dialog_button(name, text, x, color, on_click, width=230):
    return text_button(name, text, rect(x, -30, width, 76, (0.5, 1.0)), color, on_click)


def loading_panel(name, title, tip):
    return obj(name, [stretch(), {"type": "Panel", "color": LOADING, "rounding": 0, "modal": True,
                                  "style": "loading"}, {"type": "LoadingBar", "seconds": LOADING_SECONDS}], [
        image("Car", "car", rect(0, -120, 160, 90), ORANGE),
        label("Title", title, 56, WHITE, rect(0, -20, 700, 70)),
        label("Tip", tip, 26, MUTED, rect(0, 60, 900, 40)),
    ], active=False)


# ---------------------------------------------------------------- 3D: showroom and vehicles


def empty(name, position, rotation=None, children=None, active=True):
    return obj(name, children=children, active=active, position=position, rotation=rotation)


TURNTABLE_TOP = 0.3


def cars():
    models = []
    for i, v in enumerate(VEHICLES):
        # On the turntable, on its own wheels.
        models.append(empty(f"Vehicle{i + 1}", [0, TURNTABLE_TOP, 0], children=body_parts(v.body, v.colour),
                            active=i == 0))
    return obj("Cars", [], models)


# Indoors: no sky or grass, a warm key light from above the camera's side of
# the room so the back wall and its posters catch it, and dark air beyond.
SHOWROOM_LOOK = {"type": "SceneLook", "sky": False, "ground": False, "fogColor": [0.05, 0.06, 0.09],
                 "fogStart": 30, "fogEnd": 90, "sunDirection": [0.3, 0.85, 0.45], "sunColor": [1.0, 0.94, 0.84],
                 "ambient": [0.62, 0.66, 0.76]}
GARAGE_LAMP = [1.0, 0.72, 0.4, 1]
POSTER_COLORS = [[0.96, 0.60, 0.10, 1], [0.20, 0.50, 0.95, 1], [0.20, 0.76, 0.36, 1], [0.20, 0.50, 0.95, 1],
                 [0.96, 0.60, 0.10, 1]]


def showroom():
    floor = [0.20, 0.21, 0.25, 1]
    wall = [0.24, 0.26, 0.31, 1]
    panel = [0.13, 0.14, 0.18, 1]
    accent = [1.0, 0.55, 0.12, 1]
    children = [
        # Just above the window's own ground, so the two never fight over a pixel.
        part("Floor", "plane", [0, 0.03, 0], [80, 1, 80], floor),
        part("Turntable", "cylinder", [0, TURNTABLE_TOP / 2, 0], [7.2, TURNTABLE_TOP, 7.2], [0.22, 0.23, 0.27, 1]),
        part("TurntableTop", "cylinder", [0, TURNTABLE_TOP + 0.005, 0], [6.8, 0.01, 6.8], [0.30, 0.31, 0.36, 1]),
        part("GlowRing", "torus", [0, 0.05, 0], [7.5, 0.08, 7.5], accent, emissive=1.0),
        empty("CameraFocus", [0, 1.0, 0]),
        part("BackWall", "box", [0, 4, -14], [40, 8, 0.4], wall),
        part("LeftWall", "box", [-16, 4, 0], [0.4, 8, 30], wall),
        part("RightWall", "box", [16, 4, 0], [0.4, 8, 30], wall),
        part("FrontWall", "box", [0, 4, 14], [40, 8, 0.4], wall),
    ]
    # Framed posters in the game's colours on the walls, glowing strips along the floor.
    for i, x in enumerate((-10, -5, 0, 5, 10)):
        children.append(part(f"WallPanel{i + 1}", "box", [x, 3.2, -13.7], [3.6, 2.2, 0.1], panel, children=[
            part("Poster", "box", [0, 0, 0.6], [0.9, 0.86, 0.5], POSTER_COLORS[i], emissive=0.2, children=[
                part("Stripe", "box", [0, -0.28, 0.55], [1.0, 0.12, 0.2], [0.96, 0.96, 0.98, 1], emissive=0.3),
            ])]))
        children.append(part(f"WallLight{i + 1}", "box", [x, 4.6, -13.7], [3.2, 0.12, 0.12], HEADLIGHT, emissive=1.0))
        children.append(part(f"FrontLight{i + 1}", "box", [x, 4.6, 13.7], [3.2, 0.12, 0.12], HEADLIGHT, emissive=1.0))
    for side, x in (("Left", -15.7), ("Right", 15.7)):
        children.append(part(f"{side}Strip", "box", [x, 0.1, 0], [0.1, 0.1, 26], accent, emissive=1.0))
        for i, z in enumerate((-8, 0, 8)):
            children.append(part(f"{side}Light{i + 1}", "box", [x * 0.99, 4.6, z], [0.12, 0.12, 3.2], HEADLIGHT,
                                 emissive=1.0))
    for i, (x, z) in enumerate(((-6, -6), (6, -6), (-6, 6), (6, 6))):
        children.append(part(f"TyreStack{i + 1}", "cylinder", [x * 1.6, 0.5, z * 1.5], [1.2, 1.0, 1.2], TYRE,
                             children=[part("Band", "cylinder", [0, 0.3, 0], [1.02, 0.15, 1.02], accent)]))
    # Garage lamps hanging over the four corners of the turntable, breathing slowly in turn.
    for i, (x, z) in enumerate(((-3.4, -3.4), (3.4, -3.4), (3.4, 3.4), (-3.4, 3.4))):
        offset = 0.75 * i
        breath = curve((0, 0.5, 0, 0), (offset, 0.5, 0, 0), (offset + 1.5, 7.0, 0, 0), (offset + 3.0, 0.5, 0, 0),
                       (3.0 * 2, 0.5, 0, 0))
        children.append(obj(f"GarageLamp{i + 1}", [point_light(GARAGE_LAMP, 6.5, 0.5), light_animation(breath, 0.5)],
                            [part("Cord", "cylinder", [0, 2.4, 0], [0.04, 4.6, 0.04], DARK_TRIM),
                             part("Shade", "cylinder", [0, 0.16, 0], [0.5, 0.2, 0.5], DARK_TRIM),
                             part("Bulb", "sphere", [0, 0.0, 0], [0.26, 0.26, 0.26], GARAGE_LAMP, emissive=1.0)],
                            position=[x, 3.2, z]))
    # A spotlight over the turntable swings onto the vehicle as the game starts.
    children += [
        empty("SpotlightFrom", [0, 6.5, -4], rotation=[-35, 40, 0]),
        empty("SpotlightTo", [0, 6.5, -4], rotation=[-28, 0, 0]),
        obj("Spotlight", [{"type": "lerpcamera", "from": "/Showroom/SpotlightFrom", "to": "/Showroom/SpotlightTo",
                           "speed": 0.1}], position=[0, 6.5, -4], rotation=[-35, 40, 0], children=[
            part("Lamp", "cylinder", [0, 0, 0], [0.7, 0.6, 0.7], DARK_TRIM, rotation=[90, 0, 0]),
            part("Lens", "cylinder", [0, 0, 0.31], [0.56, 0.02, 0.56], HEADLIGHT, rotation=[90, 0, 0], emissive=1.0),
            part("Beam", "cylinder", [0, 0, 3.6], [1.6, 6.6, 1.6], [1.0, 0.95, 0.8, 0.08], rotation=[90, 0, 0],
                 emissive=0.6),
        ]),
    ]
    return obj("Showroom", [SHOWROOM_LOOK], children)


def orbit_position(focus, distance, pitch, yaw):
    """Where the garage camera settles: the orbit rotation applied to (0, 0, -distance) around the focus."""
    p, y = math.radians(pitch), math.radians(yaw)
    back = (0.0, distance * math.sin(p), -distance * math.cos(p))
    x = back[0] * math.cos(y) + back[2] * math.sin(y)
    z = -back[0] * math.sin(y) + back[2] * math.cos(y)
    return [round(focus[0] + x, 3), round(focus[1] + back[1], 3), round(focus[2] + z, 3)]


GARAGE_DISTANCE, GARAGE_PITCH, GARAGE_YAW = 8.0, 14.0, 150.0
CAMERA_FOCUS = (0.0, 1.0, 0.0)


def cameras():
    return [
        obj("MenuCamera", [
            {"type": "Camera", "fieldOfView": 50, "nearClip": 0.2, "farClip": 200},
            {"type": "rotatecamera", "target": FOCUS, "speedMod": 0.5},
        ], position=[-4.2, 2.5, 5.2]),
        obj("GarageCamera", [
            {"type": "Camera", "fieldOfView": 45, "nearClip": 0.2, "farClip": 200},
            {"type": "MouseOrbitScript", "target": FOCUS, "distance": GARAGE_DISTANCE, "yMinLimit": 4,
             "yMaxLimit": 40},
        ], active=False, position=orbit_position(CAMERA_FOCUS, GARAGE_DISTANCE, GARAGE_PITCH, GARAGE_YAW),
            rotation=[GARAGE_PITCH, GARAGE_YAW, 0]),
    ]


# ---------------------------------------------------------------- main menu panel


def main_menu_panel():
    menu = lambda op: binding(MAIN_MENU, "MainMenu", op)

    def promo(name, title, x, op, color):
        return button(name, rect(x, 14, 170, 84, (1.0, 0.0)), color, menu(op), [
            image("Icon", "car", rect(0, 10, 64, 36, (0.5, 0.0))),
            label("Name", title, 16, WHITE, rect(0, -8, 160, 24, (0.5, 1.0))),
        ], rounding=16)

    return obj("MainMenuPanel", [stretch()], [
        games_column(),
        obj("TopBar", [rect(0, 0, 1280, 112, (0.0, 0.0)), {"type": "Panel", "color": BAR, "rounding": 0,
                                                           "raycastTarget": False}], [
            label("Title", "RIDGEWAY", 72, GOLD, rect(40, 6, 560, 80, (0.0, 0.0)), "left"),
            label("Tagline", "HILL ROAD DRIVING", 22, MUTED, rect(44, 80, 560, 26, (0.0, 0.0)), "left"),
            promo("Ad1Button", CROSS_PROMO_NAME_1, -210, "Ad1", BLUE),
            promo("Ad2Button", CROSS_PROMO_NAME_2, -24, "Ad2", GREEN),
            icon_button("SettingsButton", "gear", rect(-396, 14, 84, 84, (1.0, 0.0)), SLATE,
                        binding("/Settings", "SettingsPanel", "Open")),
        ]),
        first_focus(button("PlayButton", rect(0, -56, 380, 120, (0.5, 1.0)), GREEN, menu("Play"), [
            image("Icon", "play", rect(-118, 0, 60, 60)),
            label("Text", "PLAY", 60, WHITE, rect(30, 0, 220, 100)),
        ], rounding=30)),
        button("RateButton", rect(40, -68, 240, 96, (0.0, 1.0)), ORANGE, menu("RateUsLink"), [
            image("Icon", "star", rect(24, 0, 50, 50, (0.0, 0.5))),
            label("Text", "RATE US", 30, WHITE, rect(30, 0, 160, 80)),
        ], rounding=22),
        button("MoreGamesButton", rect(-40, -68, 280, 96, (1.0, 1.0)), SLATE, menu("MoreAppsButton"), [
            image("Icon", "trophy", rect(24, 0, 50, 50, (0.0, 0.5))),
            label("Text", "MORE GAMES", 28, WHITE, rect(34, 0, 200, 80)),
        ], rounding=22),
    ])


GAMES_COLUMN = MENU_PANEL + "/GamesColumn"


def games_column():
    """The games service on the left: the sign-in control, which says who is signed in, and the leaderboard and
    achievement buttons, which open the service's own screens and play no click."""
    menu = lambda op: binding(MAIN_MENU, "MainMenu", op)
    sign_in = GAMES_COLUMN + "/SignInButton"

    def service_button(name, text, sprite, y, color, op):
        return button(name, rect(0, y, 300, 76, (0.0, 0.0)), color, menu(op), [
            image("Icon", sprite, rect(20, 0, 44, 44, (0.0, 0.5))),
            label("Text", text, 26, WHITE, rect(34, 0, 220, 60)),
        ], rounding=20)

    return obj("GamesColumn", [rect(40, 136, 300, 250, (0.0, 0.0))], [
        button("SignInButton", rect(0, 0, 300, 64, (0.0, 0.0)), SLATE_SEE_THROUGH,
               binding(sign_in, "GamesSignIn", "SignIn"), [
                   image("SignedIn", "check", rect(18, 0, 34, 34, (0.0, 0.5))),
                   label("Status", "Sign in", 22, WHITE, rect(24, 0, 236, 56)),
               ], rounding=32,
               extra=[{"type": "AudioSource"},
                      {"type": "GamesSignIn", "statusLabel": sign_in + "/Status", "signedInMark": sign_in + "/SignedIn",
                       "click": "click"}]),
        service_button("LeaderboardButton", "LEADERBOARD", "trophy", 80, BLUE, "ShowLeaderBoard"),
        service_button("AchievementsButton", "ACHIEVEMENTS", "star", 168, PURPLE, "ShowAchievement"),
    ])


# ---------------------------------------------------------------- garage panel


def vehicle_card(index):
    v = VEHICLES[index]
    name, tagline, color = v.name, v.tagline, list(v.colour)
    rows = []
    # Figured from the tuning the play scene drives with, so the bars always tell the truth.
    for row, (caption, value) in enumerate(vehicle_figures.bars(v.tuning)):
        y = 92 + row * 21
        rows += [
            label(f"{caption.title()}Caption", caption, 16, MUTED, rect(22, y, 120, 20, (0.0, 0.0)), "left"),
            obj(f"{caption.title()}Track", [rect(146, y + 4, 230, 12, (0.0, 0.0)),
                                            {"type": "Panel", "color": TRACK, "rounding": 6,
                                             "raycastTarget": False}]),
            obj(f"{caption.title()}Fill", [rect(146, y + 4, round(230 * value), 12, (0.0, 0.0)),
                                           {"type": "Panel", "color": color[:3] + [1.0], "rounding": 6,
                                            "raycastTarget": False}]),
        ]
    return obj(f"Card{index + 1}", [stretch(), {"type": "Panel", "color": CARD, "rounding": 18, "style": "hud",
                                                "raycastTarget": False}], [
        label("Name", name, 36, WHITE, rect(22, 12, 300, 44, (0.0, 0.0)), "left"),
        label("Number", f"{index + 1} / {len(VEHICLES)}", 22, MUTED, rect(-22, 16, 100, 36, (1.0, 0.0)), "right"),
        label("Tagline", tagline, 20, MUTED, rect(22, 58, 360, 28, (0.0, 0.0)), "left"),
    ] + rows, active=index == 0)


def garage_panel():
    garage = lambda op: binding(GARAGE, "VehicleSelection", op)
    # Left and Right (and the d-pad) browse with the arrow buttons instead of moving the focus ring.
    browse_keys = [{"type": "KeyShortcut", "key": key, "button": GARAGE_PANEL + "/" + name}
                   for key, name in (("left", "LeftButton"), ("right", "RightButton"))]
    return obj("GaragePanel", [stretch()] + browse_keys, [
        # First, so every control lies above it: drags anywhere else turn the camera.
        obj("DragArea", [stretch(), {"type": "DragRelay"}]),
        obj("TopBar", [rect(0, 0, 1280, 104, (0.0, 0.0)), {"type": "Panel", "color": BAR, "rounding": 0,
                                                           "raycastTarget": False}], [
            icon_button("BackButton", "back", rect(24, 0, 76, 64, (0.0, 0.5)), SLATE, garage("BackButtonFun")),
            label("Title", "GARAGE", 48, WHITE, rect(124, 0, 400, 64, (0.0, 0.5)), "left"),
            obj("CoinPill", [rect(-204, 0, 230, 62, (1.0, 0.5)), {"type": "Panel", "color": [0.02, 0.03, 0.06, 0.8],
                                                                   "rounding": 31, "style": "hud",
                                                                   "raycastTarget": False}], [
                image("CoinIcon", "coin", rect(10, 0, 44, 44, (0.0, 0.5)), GOLD),
                label("Coins", "0", 34, GOLD, rect(-20, 0, 150, 50, (1.0, 0.5)), "right"),
            ]),
            text_button("FreeCoinsButton", "FREE COINS", rect(-24, 0, 164, 62, (1.0, 0.5)), GREEN,
                        garage("freecoin"), size=22),
        ]),
        icon_button("LeftButton", "arrowLeft", rect(28, 0, 96, 120, (0.0, 0.5)), SLATE_SEE_THROUGH, garage("LeftFun")),
        icon_button("RightButton", "arrow", rect(-28, 0, 96, 120, (1.0, 0.5)), SLATE_SEE_THROUGH, garage("RightFun")),
        obj("VehicleCards", [rect(28, -28, 400, 180, (0.0, 1.0))], [vehicle_card(i) for i in range(len(VEHICLES))]),
        image("LockedImage", "lock", rect(0, -30, 170, 170), WHITE),
        # Clear of the banner at the bottom of the screen.
        button("BuyButton", rect(0, -58, 360, 104, (0.5, 1.0)), ORANGE, garage("NextBtnFun"), [
            label("Caption", "UNLOCK", 34, WHITE, rect(0, 10, 340, 44, (0.5, 0.0))),
            image("CoinIcon", "coin", rect(-46, -14, 34, 34, (0.5, 1.0)), GOLD),
            label("Price", "0", 30, WHITE, rect(34, -10, 110, 40, (0.5, 1.0)), "left"),
        ], rounding=26),
        button("SelectButton", rect(0, -58, 360, 104, (0.5, 1.0)), GREEN, garage("NextBtnFun"), [
            image("Icon", "check", rect(-104, 0, 48, 48)),
            label("Text", "SELECT", 44, WHITE, rect(24, 0, 220, 90)),
        ], rounding=26),
    ], active=False)


# ---------------------------------------------------------------- mode panel


def mode_card(name, title, info, sprite, color, operation, index):
    return button(name, rect(index * MODE_SPACING, 0, MODE_CARD_W, MODE_CARD_H, (0.0, 0.5)), color,
                  binding(LEVELS, "Levelselection", operation), [
                      # A darker medallion keeps a gold icon clear of a bright card.
                      obj("Medallion", [rect(0, 26, 126, 126, (0.5, 0.0)),
                                        {"type": "Image", "color": [0.0, 0.0, 0.0, 0.22], "rounding": 63}]),
                      image("Icon", sprite, rect(0, 34, 110, 110, (0.5, 0.0))),
                      label("Name", title, 34, WHITE, rect(0, 160, 220, 48, (0.5, 0.0))),
                      label("Info", info, 20, WHITE, rect(0, 212, 210, 80, (0.5, 0.0))),
                  ], rounding=26)


def mode_panel():
    levels = lambda op: binding(LEVELS, "Levelselection", op)
    cards = [
        ("Career", "CAREER", "Ten hill roads against the clock", "trophy", ORANGE, "levelSelect"),
        ("Jump", "JUMP LEVELS", "Ramps, balls and balloons to smash", "star", BLUE, "jumplevel"),
        ("FreeDrive", "FREE DRIVE", "No clock, no route: just drive", "car", GREEN, "freemode"),
        ("FreeRoam", "FREE ROAM", "An open world with hills and ramps", "compass", PURPLE, "freeRoam"),
    ]
    list_path = MODE_PANEL + "/ModeList"
    # The row starts with the first card on the centre marker.
    row_x = 640 - MODE_CARD_W // 2
    return obj("ModePanel", [stretch(), {"type": "Panel", "color": PANEL_DIM, "rounding": 0}],
               screen_title("SELECT MODE", "Slide the cards and tap a mode") + [
        back_button(LEVELS, "Levelselection", "BackButton"),
        obj("ModeList", [
            rect(0, 40, 1280, 420),
            {"type": "Panel", "color": INVISIBLE, "rounding": 0},
            {"type": "ScrollList", "content": "./Row"},
            {"type": "ScrollRectSnap", "btn": [f"{list_path}/Row/{c[0]}" for c in cards],
             "center": "./Center", "width": MODE_CENTRED_SCALE, "Height": MODE_CENTRED_SCALE, "speed": MODE_EASING},
        ], [
            obj("Center", [rect(0, 0, 8, 8)]),
            obj("Row", [rect(row_x, 0, MODE_SPACING * len(cards), 400, (0.0, 0.5))],
                [mode_card(*c, index=i) for i, c in enumerate(cards)]),
        ]),
        button("MoreGamesButton", rect(-28, -28, 320, 80, (1.0, 1.0)), SLATE, levels("bannerModead"), [
            image("Icon", "car", rect(22, 0, 60, 40, (0.0, 0.5)), ORANGE),
            label("Text", "TRY " + CROSS_PROMO_NAME_3, 22, WHITE, rect(40, 0, 230, 60)),
        ]),
    ], active=False)


# ---------------------------------------------------------------- level grids


def level_button(name, shown_number, caption, argument, operation, color, x):
    """A grid button: its lock overlay is its first child, its level number the argument of its binding."""
    return obj(name, [
        rect(x, 0, 180, 220),
        {"type": "Button", "color": color, "rounding": 24,
         "onClick": binding(LEVELS, "Levelselection", operation, argument)},
        {"type": "Label", "text": str(shown_number), "fontSize": 88, "color": WHITE},
    ], [
        # Covers the whole card, number and all; the number shows small beneath the padlock.
        obj("Lock", [stretch(), {"type": "Image", "sprite": "lock", "color": WHITE}], [
            label("Number", str(shown_number), 26, MUTED, rect(0, -22, 160, 34, (0.5, 1.0))),
        ]),
        label("Caption", caption, 22, WHITE, rect(0, 12, 160, 30, (0.5, 0.0))),
    ])


GRID_X = [-420, -210, 0, 210, 420]


def career_page(name, first, active):
    levels = [level_button(f"Level{n}", n, "LEVEL", str(n), "LoadLevel", ORANGE, GRID_X[n - first])
              for n in range(first, first + 5)]
    page = 1 if first == 1 else 2
    return obj(name, [rect(0, 20, 1100, 240)], levels + [
        label("PageLabel", f"PAGE {page} OF 2", 22, MUTED, rect(0, 40, 300, 30, (0.5, 1.0))),
    ], active=active)


def level_panel():
    levels = lambda op: binding(LEVELS, "Levelselection", op)
    return obj("LevelPanel", [stretch(), {"type": "Panel", "color": BACKDROP, "rounding": 0, "modal": True}],
               screen_title("CAREER", "Ten hill roads against the clock: finish one to open the next") + [
        back_button(LEVELS, "Levelselection", "Backtomode"),
        career_page("PreviousLevels", 1, True),
        career_page("NextLevels", 6, False),
        icon_button("NextPageButton", "arrow", rect(-24, 20, 76, 120, (1.0, 0.5)), SLATE, levels("Next")),
        obj("PreviousPageButton", [rect(24, 20, 76, 120, (0.0, 0.5)),
                                   {"type": "Button", "color": SLATE, "rounding": 18, "onClick": levels("Previous")}],
            [image("Icon", "arrowLeft", rect(0, 0, 44, 44))], active=False),
        button("UnlockButton", rect(28, -28, 340, 80, (0.0, 1.0)), SLATE, levels("unlocklevelbutton"), [
            image("Icon", "lock", rect(20, 0, 44, 44, (0.0, 0.5))),
            label("Text", "UNLOCK NEXT LEVEL", 22, WHITE, rect(28, 0, 260, 60)),
        ]),
        button("MoreGamesButton", rect(-28, -28, 320, 80, (1.0, 1.0)), SLATE, levels("banneradLevel"), [
            image("Icon", "car", rect(22, 0, 60, 40, (0.0, 0.5)), GREEN),
            label("Text", "TRY " + CROSS_PROMO_NAME_2, 22, WHITE, rect(40, 0, 230, 60)),
        ]),
    ], active=False)


def jump_panel():
    buttons = [level_button(f"Jump{k}", k, "JUMP", str(k + 5), "jLoadLevel", BLUE, GRID_X[k - 1])
               for k in range(1, 6)]
    return obj("JumpPanel", [stretch(), {"type": "Panel", "color": BACKDROP, "rounding": 0, "modal": True}],
               screen_title("JUMP LEVELS", "Ramps, balls, balloons and targets: hit them all") + [
        back_button(LEVELS, "Levelselection", "Backtomode"),
        obj("Levels", [rect(0, 20, 1100, 240)], buttons),
    ], active=False)


# ---------------------------------------------------------------- dialogs and loading panels


def dialogs():
    menu = lambda op: binding(MAIN_MENU, "MainMenu", op)
    garage = lambda op: binding(GARAGE, "VehicleSelection", op)
    levels = lambda op: binding(LEVELS, "Levelselection", op)
    stars = [image(f"Star{i + 1}", "star", rect(-120 + 60 * i, 30, 48, 48, (0.5, 0.0)), GOLD) for i in range(5)]
    coin = [image("Coin", "coin", rect(0, 22, 64, 64, (0.5, 0.0)), GOLD)]
    lock = [image("Lock", "lock", rect(0, 18, 72, 72, (0.5, 0.0)))]
    return obj("DialogCanvas", [stretch(), {"type": "Canvas", "sortOrder": 5}], [
        dialog("RateUsDialog", 620, 360, "ENJOYING RIDGEWAY?",
               "Rate us on the store: every rating helps us build more roads.", [
                   dialog_button("LaterButton", "LATER", -135, SLATE, menu("laterDialogButton")),
                   dialog_button("RateNowButton", "RATE NOW", 135, GREEN, menu("RateUsButton")),
               ], stars),
        dialog("ExitDialog", 580, 300, "LEAVE RIDGEWAY?", "Your coins, vehicles and levels are saved.", [
            dialog_button("NoButton", "NO", -130, SLATE, menu("ExitDialogNoButton")),
            dialog_button("YesButton", "YES", 130, RED, menu("ExitDialogYesButton")),
        ]),
        dialog("UnlockDialog", 600, 360, "UNLOCK THIS VEHICLE?", "Spend your coins on it? It stays yours for good.", [
            dialog_button("NoButton", "NO", -135, SLATE, garage("UnlockNoBtn")),
            dialog_button("YesButton", "YES", 135, GREEN, garage("UnlockYesFun")),
        ], coin),
        dialog("InsufficientCash", 620, 360, "NOT ENOUGH COINS",
               "Finish levels for 150 coins each, or watch a video for free coins.", [
                   dialog_button("FreeCoinsButton", "FREE COINS", -135, GREEN, garage("freecoin")),
                   dialog_button("OkButton", "OK", 135, SLATE, garage("CashOKBtnFun")),
               ], coin),
        dialog("FreeCoinsOffer", 600, 360, "FREE COINS", "Watch a short video and get 100 coins.", [
            dialog_button("NoThanksButton", "NO THANKS", -135, SLATE, garage("rewardBtnFun")),
            dialog_button("WatchButton", "WATCH", 135, GREEN, garage("Givereward")),
        ], coin),
        dialog("LockDialog", 600, 360, "LEVEL LOCKED", "Finish the levels before it to open this one.", [
            dialog_button("OkButton", "OK", 0, ORANGE, levels("OkButtonClick")),
        ], lock + [
            # Over the career grid the close brings that grid back (`no`); over the jump grid it only
            # shuts the dialog, so the jump grid stays alone on screen.
            icon_button("CloseButton", "cross", rect(-16, 16, 56, 56, (1.0, 0.0)), SLATE, levels("no")),
            inactive(icon_button("JumpCloseButton", "cross", rect(-16, 16, 56, 56, (1.0, 0.0)), SLATE,
                                 levels("OkButtonClick"))),
        ], box_components=[{"type": "LockDialogClose",
                            "jumpGrid": JUMP_PANEL,
                            "careerClose": DIALOGS + "/LockDialog/Box/CloseButton",
                            "jumpClose": DIALOGS + "/LockDialog/Box/JumpCloseButton"}]),
    ])


def loadings():
    return obj("LoadingCanvas", [stretch(), {"type": "Canvas", "sortOrder": 10}], [
        loading_panel("MenuLoading", "LOADING...", "Tip: drag across the garage to walk around your vehicle."),
        loading_panel("GarageLoading", "LOADING...", "Tip: every finished level pays 150 coins."),
        loading_panel("LevelLoading", "LOADING...", "Tip: every checkpoint adds 30 seconds to the clock."),
    ])


# ---------------------------------------------------------------- the components


def main_menu_component():
    return obj("MainMenu", [
        {"type": "AudioSource"},
        {"type": "MainMenu",
         "mcam": MENU_CAMERA,
         "vcam": GARAGE_CAMERA,
         "Loading": LOADINGS + "/MenuLoading",
         "VehicleSelction": GARAGE_PANEL,
         "MainMenupanel": MENU_PANEL,
         "vehicleselectionscript": GARAGE,
         "mainmenuscript": MAIN_MENU,
         "cars": CARS,
         "click": "click",
         "exitdialoge": DIALOGS + "/ExitDialog",
         "RateUsDialog": DIALOGS + "/RateUsDialog",
         "storePageLink": STORE_PAGE_LINK,
         "catalogPageLink": CATALOG_PAGE_LINK,
         "crossPromoLink1": CROSS_PROMO_LINK_1,
         "crossPromoLink2": CROSS_PROMO_LINK_2},
    ])


def garage_component():
    prices = [v.price for v in VEHICLES]
    component = {
        "type": "VehicleSelection",
        "click": "click",
        "SettingsClick": "settings_click",
        "totalEarningTxt": GARAGE_PANEL + "/TopBar/CoinPill/Coins",
        "vehiclepricetxt": GARAGE_PANEL + "/BuyButton/Price",
        "lockedImage": GARAGE_PANEL + "/LockedImage",
        "activeObjectIdx": 0,
        "leftButton": GARAGE_PANEL + "/LeftButton",
        "rightButton": GARAGE_PANEL + "/RightButton",
        "vehicleList": [f"{CARS}/Vehicle{i + 1}" for i in range(len(VEHICLES))],
        "vehicles": [f"{GARAGE_PANEL}/VehicleCards/Card{i + 1}" for i in range(len(VEHICLES))],
        "vehicleprice": prices,
    }
    # The charges are the prices the label shows; only the flagged vehicles after the first are charged.
    for number in range(2, min(len(VEHICLES), vehicle_roster.FLAGGED_VEHICLES) + 1):
        component[f"Vehicle{number}Price"] = prices[number - 1]
    component.update({
        "unlockDialog": DIALOGS + "/UnlockDialog",
        "insuficientCash": DIALOGS + "/InsufficientCash",
        "rewardsucceded": DIALOGS + "/FreeCoinsOffer",
        "buyBtn": GARAGE_PANEL + "/BuyButton",
        "selectButton": GARAGE_PANEL + "/SelectButton",
        "vehcicleselectionPanel": GARAGE_PANEL,
        "vehicleSelectionScript": GARAGE,
        "cars": CARS,
        "mainMenuPanel": MENU_PANEL,
        "mainMenuScript": MAIN_MENU,
        "modeSelect": MODE_PANEL,
        "LevelSelectionScript": LEVELS,
        "loading": LOADINGS + "/GarageLoading",
        "vcam": GARAGE_CAMERA,
        "mcam": MENU_CAMERA,
    })
    return obj("VehicleSelection", [{"type": "AudioSource"}, component], active=False)


def level_selection_component():
    return obj("LevelSelection", [
        {"type": "AudioSource"},
        {"type": "Levelselection",
         "click": "click",
         "lvlclick": "level_click",
         "levelButton": [f"{LEVEL_PANEL}/{'PreviousLevels' if n <= 5 else 'NextLevels'}/Level{n}" for n in range(1, 11)],
         "jumplevelButton": [f"{JUMP_PANEL}/Levels/Jump{k}" for k in range(1, 6)],
         "loading": LOADINGS + "/LevelLoading",
         "lockDialog": DIALOGS + "/LockDialog",
         "levelSelectionPanel": LEVEL_PANEL,
         "modeSelect": MODE_PANEL,
         "jumplevelSelectionPanel": JUMP_PANEL,
         "VSSScript": GARAGE,
         "VSPanel": GARAGE_PANEL,
         "vcam": GARAGE_CAMERA,
         "vcars": CARS,
         "levelSelectionScript": LEVELS,
         "PreviousLevels": LEVEL_PANEL + "/PreviousLevels",
         "NextLevels": LEVEL_PANEL + "/NextLevels",
         "buttons": [LEVEL_PANEL + "/NextPageButton", LEVEL_PANEL + "/PreviousPageButton"],
         "crossPromoLink2": CROSS_PROMO_LINK_2,
         "crossPromoLink3": CROSS_PROMO_LINK_3},
    ], active=False)


def marketing_icons():
    """The cross-promotion buttons of the main menu's top bar, hidden before the release date."""
    bar = MAIN_MENU_BAR
    return obj("MarketingIcons", [{"type": "MarketingIconScript",
                                   "marketingICONS": [bar + "/Ad1Button", bar + "/Ad2Button"]}])


def scene():
    return {
        "scene": "Main Menu",
        "objects": [
            # First: its start builds the release date before the cross-promotion icons ask for it.
            advert_manager(),
            main_menu_component(),
            marketing_icons(),
            garage_component(),
            level_selection_component(),
        ] + cameras() + [
            showroom(),
            cars(),
            obj("MenuCanvas", [stretch(), {"type": "Canvas", "sortOrder": 0}], [
                main_menu_panel(),
                garage_panel(),
                mode_panel(),
                level_panel(),
                jump_panel(),
            ]),
            dialogs(),
            loadings(),
            {"name": "Settings", "prefab": "settings_panel"},
            orvel_manager(),
        ],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=scene_path("main_menu.json"))
    args = parser.parse_args()
    vehicle_roster.check()
    write_scene(scene(), args.out)


if __name__ == "__main__":
    main()
