#!/usr/bin/env python3
"""Writes content/scenes/game_over.json, the result screen "Game Over".

The screen is laid out on the 1280 x 720 logical UI screen: a dark backdrop,
a centred result card with the outcome's banner (completion, crash or time
up), the earning and time-left rows, the Menu and Restart buttons and, on the
completion banner only, Next; above the card the rate prompt, and above
everything the loading panel, which is modal so that nothing beneath it takes
a tap while the next scene is on its way.

Run from the repository root:  python3 tools/make_game_over.py
The output is the same byte for byte on every run.
"""

import argparse

from scene_kit import (WHITE, advert_manager, binding, image, label, obj, orvel_manager, rect, scene_path, stretch,
                       text_button, write_scene)

# The game's own store page; the main menu's rate link opens the same page.
STORE_PAGE_LINK = "https://play.google.com/store/apps/details?id=com.ridgeway.driving"

# Palette (linear 0..1 RGBA).
BACKDROP = [0.05, 0.07, 0.11, 1.0]
CARD = [0.12, 0.14, 0.20, 0.97]
ROW = [0.08, 0.09, 0.14, 1.0]
NEUTRAL_BANNER = [0.20, 0.23, 0.31, 1.0]
GREEN = [0.16, 0.64, 0.32, 1.0]
GREEN_BUTTON = [0.20, 0.76, 0.36, 1.0]
RED = [0.80, 0.20, 0.18, 1.0]
CRASH_PILL = [0.30, 0.10, 0.11, 1.0]
ORANGE = [0.94, 0.52, 0.12, 1.0]
ORANGE_BUTTON = [0.96, 0.60, 0.10, 1.0]
SLATE_BUTTON = [0.30, 0.34, 0.45, 1.0]
GOLD = [1.00, 0.80, 0.22, 1.0]
ICE = [0.55, 0.82, 1.00, 1.0]
MUTED = [0.66, 0.70, 0.80, 1.0]
DIM = [0.0, 0.0, 0.0, 0.62]
LOADING = [0.03, 0.04, 0.07, 1.0]

CARD_W, CARD_H = 780, 560
BUTTON_W, BUTTON_H = 210, 84
# Next, the screen's main action, is larger and sits between Menu and Restart,
# so the row stays balanced when it is hidden (a failed run, career level 10).
NEXT_W, NEXT_H = 260, 96
SIDE_BUTTON_X = 255
CARD_PATH = "/ResultCanvas/Card"


def result(operation):
    return binding("/GameOver", "FinalGameOver", operation)


def button(name, text, operation, x, color, size=(BUTTON_W, BUTTON_H)):
    """A button on the card's bottom row; a taller one keeps its middle on the row's."""
    bottom = -36 + (size[1] - BUTTON_H) // 2
    return text_button(name, text, rect(x, bottom, size[0], size[1], (0.5, 1.0)), color, result(operation), size=34)


def banner(title, subtitle, color):
    """The outcome's banner at the top of the card, with a line beneath it."""
    return [
        obj("Banner", [rect(0, 24, 720, 110, (0.5, 0.0)), {"type": "Panel", "color": color, "rounding": 16}],
            [label("Title", title, 56, WHITE, stretch())]),
        label("Subtitle", subtitle, 24, MUTED, rect(0, 146, 720, 34, (0.5, 0.0))),
    ]


def stars():
    """Three stars on a plate that rises from the card's top edge, the middle one raised."""
    plate = [0.16, 0.18, 0.25, 1.0]
    return [
        obj("StarPlate", [rect(0, -48, 290, 72, (0.5, 0.0)),
                          {"type": "Panel", "color": plate, "rounding": 36, "style": "hud",
                           "raycastTarget": False}]),
        image("StarLeft", "star", rect(-84, -34, 52, 52, (0.5, 0.0)), GOLD),
        image("StarMiddle", "star", rect(0, -46, 66, 66, (0.5, 0.0)), GOLD),
        image("StarRight", "star", rect(84, -34, 52, 52, (0.5, 0.0)), GOLD),
    ]


def stat_row(name, y, caption, value_name, value, value_color, icon=None):
    children = [label("Caption", caption, 30, MUTED, rect(28, 0, 300, 50, (0.0, 0.5)), "left")]
    value_right = -28
    if icon:
        children.append(image("Icon", icon, rect(-24, 0, 52, 52, (1.0, 0.5)), GOLD))
        value_right = -92
    children.append(label(value_name, value, 46, value_color, rect(value_right, 0, 300, 60, (1.0, 0.5)), "right"))
    return obj(name, [rect(0, y, 640, 84, (0.0, 0.0)),
                      {"type": "Panel", "color": ROW, "rounding": 14, "raycastTarget": False}], children)


def crash_impact():
    """Under the rows, on the crash panel only: a red pill that tells what the car hit and how fast."""
    return obj("Impact", [rect(0, 392, 560, 40, (0.5, 0.0)),
                          {"type": "Panel", "color": CRASH_PILL, "rounding": 20, "raycastTarget": False}], [
        obj("Mark", [rect(-256, 0, 30, 30), {"type": "Panel", "color": RED, "rounding": 15, "raycastTarget": False}],
            [image("Cross", "cross", rect(0, 0, 20, 20), WHITE)]),
        label("Details", "", 26, WHITE, rect(16, 0, 480, 40)),
    ])


def card():
    return obj("Card", [rect(0, 10, CARD_W, CARD_H), {"type": "Panel", "color": CARD, "rounding": 24,
                                                       "style": "dialog", "raycastTarget": False}], [
        # Seen only when no outcome banner covers it (a skipped level).
        obj("ResultHeader", [rect(0, 24, 720, 110, (0.5, 0.0)),
                             {"type": "Panel", "color": NEUTRAL_BANNER, "rounding": 16, "raycastTarget": False}],
            [label("Title", "RESULTS", 52, WHITE, stretch())]),
        obj("LevelComplete", [stretch()],
            banner("LEVEL COMPLETE!", "Great driving! On to the next one?", GREEN) + stars()
            + [button("Next", "NEXT", "Next", 0, GREEN_BUTTON, (NEXT_W, NEXT_H))], active=False),
        obj("Crash", [stretch(), {"type": "CrashReport", "line": CARD_PATH + "/Crash/Impact",
                                  "details": CARD_PATH + "/Crash/Impact/Details"}],
            banner("CRASHED!", "That one hurt. Give it another go!", RED) + [crash_impact()], active=False),
        obj("TimeUp", [stretch()], banner("TIME UP!", "The clock ran out before the finish.", ORANGE),
            active=False),
        obj("Stats", [rect(0, 196, 640, 190, (0.5, 0.0))], [
            stat_row("EarningRow", 0, "EARNING", "EarningTxt", "0", GOLD, icon="coin"),
            stat_row("TimeRow", 106, "TIME LEFT", "TimeTxt", " 0 Sec", ICE),
        ]),
        button("MainMenuButton", "MENU", "mainMenu", -SIDE_BUTTON_X, SLATE_BUTTON),
        button("RestartButton", "RESTART", "Restart", SIDE_BUTTON_X, ORANGE_BUTTON),
    ])


def rate_prompt():
    five_stars = [image(f"Star{i + 1}", "star", rect(-120 + 60 * i, 30, 48, 48, (0.5, 0.0)), GOLD) for i in range(5)]
    return obj("RatePrompt", [stretch(), {"type": "Panel", "color": DIM, "rounding": 0, "modal": True}], [
        obj("Box", [rect(0, 0, 620, 360), {"type": "Panel", "color": CARD, "rounding": 24, "style": "dialog"}],
            five_stars + [
                label("Title", "ENJOYING RIDGEWAY?", 40, WHITE, rect(0, 100, 580, 50, (0.5, 0.0))),
                label("Message", "Rate us on the store. It helps us build more levels!", 24, MUTED,
                      rect(0, 160, 580, 60, (0.5, 0.0))),
                text_button("LaterButton", "LATER", rect(-135, -30, 230, 76, (0.5, 1.0)), SLATE_BUTTON,
                            result("rateuslater")),
                text_button("RateNowButton", "RATE NOW", rect(135, -30, 230, 76, (0.5, 1.0)), GREEN_BUTTON,
                            result("rateusnow")),
            ]),
    ], active=False)


def loading_panel():
    # Modal: while it is up no button beneath takes a tap, so a second tap on
    # Next cannot start a second load and skip a level.
    return obj("Loading", [stretch(), {"type": "Panel", "color": LOADING, "rounding": 0, "modal": True,
                                       "style": "loading"}], [
        image("Car", "car", rect(0, -120, 160, 90), ORANGE),
        label("Title", "LOADING...", 56, WHITE, rect(0, -20, 600, 70)),
        label("Tip", "Tip: every checkpoint adds 30 seconds to the clock.", 26, MUTED, rect(0, 60, 900, 40)),
    ], active=False)


def scene():
    canvas = "/ResultCanvas"
    card_path = CARD_PATH
    return {
        "scene": "Game Over",
        "objects": [
            advert_manager(),
            obj("GameOver", [
                {"type": "AudioSource"},
                {"type": "FinalGameOver",
                 "crash": card_path + "/Crash",
                 "timeUp": card_path + "/TimeUp",
                 "levelComplete": card_path + "/LevelComplete",
                 "loading": canvas + "/Loading",
                 "earningTxt": card_path + "/Stats/EarningRow/EarningTxt",
                 "timeTxt": card_path + "/Stats/TimeRow/TimeTxt",
                 "dialog": canvas + "/RatePrompt",
                 "levelCompleteClip": "level_complete",
                 "CrashClip": "crash",
                 "click": "click",
                 "next": card_path + "/LevelComplete/Next",
                 "storePageLink": STORE_PAGE_LINK},
            ]),
            obj("ResultCanvas", [stretch(), {"type": "Canvas", "sortOrder": 0}], [
                obj("Backdrop", [stretch(), {"type": "Panel", "color": BACKDROP, "rounding": 0,
                                             "raycastTarget": False}]),
                obj("TopStripe", [rect(0, 0, 1280, 6, (0.0, 0.0)),
                                  {"type": "Panel", "color": ORANGE, "rounding": 0, "raycastTarget": False}]),
                label("Brand", "RIDGEWAY", 26, MUTED, rect(32, 22, 300, 36, (0.0, 0.0)), "left"),
                card(),
                rate_prompt(),
                loading_panel(),
            ]),
            orvel_manager(),
        ],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=scene_path("game_over.json"))
    write_scene(scene(), parser.parse_args().out)


if __name__ == "__main__":
    main()
