"""The layer check catches every kind of bad include on a tiny tree of its own."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layers  # noqa: E402

# A tree that keeps to the game's table: each folder includes only folders below it.
GOOD_TREE = {
    "platform/engine/engine.h": '#include <vector>\n#include "platform/engine/log.h"\n',
    "platform/engine/store.cpp": "#include <sqlite3.h>\n",
    "platform/ui/widgets.h": '#include "platform/engine/engine.h"\n',
    "platform/render/window.cpp": '#include <SDL2/SDL.h>\n#include "platform/render/gl.h"\n#include "platform/ui/widgets.h"\n',
    "platform/render/gl.h": "#include <GLES3/gl3.h>\n",
    "game/play/run.cpp": '#include "platform/physics/world.h"\n#include "platform/engine/engine.h"\n',
    "app/main.cpp": '#include <SDL.h>\n#include "platform/render/window.h"\n#include "game/play/run.h"\n',
}

# One added file each, and what the check must then say.
BAD_INCLUDES = [
    ("a lower folder includes a higher one", "platform/engine/clock.cpp", '#include "platform/render/gl.h"\n',
     "platform/engine/clock.cpp:1: platform/engine may not include platform/render"),
    ("a folder includes its neighbour", "platform/ui/label.cpp", '#include "platform/audio/audio_source.h"\n',
     "platform/ui/label.cpp:1: platform/ui may not include platform/audio"),
    ("platform includes the game", "platform/scene/view.cpp", '\n#include "game/play/run.h"\n',
     "platform/scene/view.cpp:2: platform/scene may not include game/play"),
    ("game code includes SDL", "game/flow/menu.cpp", "#include <SDL2/SDL_events.h>\n",
     "game/flow/menu.cpp:1: game/flow may not include SDL headers"),
    ("game code includes GL", "game/play/look.cpp", "#include <GL/glcorearb.h>\n",
     "game/play/look.cpp:1: game/play may not include OpenGL headers"),
    ("game code includes Bullet", "game/play/car.cpp", "#include <BulletDynamics/Dynamics/btRigidBody.h>\n",
     "game/play/car.cpp:1: game/play may not include Bullet headers"),
    ("game code includes SQLite", "game/progress/keys.cpp", "#include <sqlite3.h>\n",
     "game/progress/keys.cpp:1: game/progress may not include SQLite headers"),
    ("the UI includes GL", "platform/ui/draw.cpp", "  #  include <GLES3/gl3.h>\n",
     "platform/ui/draw.cpp:1: platform/ui may not include OpenGL headers"),
    ("a folder without a row", "platform/gadgets/thing.cpp", '#include "platform/engine/engine.h"\n',
     "platform/gadgets/thing.cpp: its folder platform/gadgets has no row in the layer table"),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


class LayerCheck(unittest.TestCase):
    def check_tree(self, files, table=check_layers.LAYERS):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            return check_layers.check(root, table)

    def test_a_tree_that_keeps_to_the_table_passes(self):
        self.assertEqual(self.check_tree(GOOD_TREE), [])

    def test_each_bad_include_is_reported_with_its_file_and_line(self):
        for case, path, text, expected in BAD_INCLUDES:
            with self.subTest(case):
                problems = self.check_tree({**GOOD_TREE, path: text})
                self.assertTrue(any(p.startswith(expected) for p in problems), "\n".join(problems) or "no problem")

    def test_a_cycle_between_folders_is_reported_with_both_arrows(self):
        table = {"game": ["game/play"], "game/play": []}
        problems = self.check_tree({
            "game/register.cpp": '#include "game/play/run.h"\n',
            "game/play/run.cpp": '#include "game/scenes.h"\n',
        }, table)
        cycles = [p for p in problems if p.startswith("include cycle")]
        self.assertEqual(len(cycles), 1, "\n".join(problems))
        self.assertIn("game -> game/play (game/register.cpp:1)", cycles[0])
        self.assertIn("game/play -> game (game/play/run.cpp:1)", cycles[0])

    def test_a_table_whose_rows_form_a_cycle_is_refused(self):
        table = {"platform/engine": ["platform/ui"], "platform/ui": ["platform/engine"]}
        problems = check_layers.table_problems(table)
        self.assertEqual(len(problems), 1)
        self.assertIn("rows form a cycle", problems[0])

    def test_a_row_naming_an_unknown_folder_is_refused(self):
        problems = check_layers.table_problems({"platform/ui": ["platform/engin"]})
        self.assertEqual(problems, ["layer table: platform/ui names platform/engin, which has no row"])

    def test_a_folder_reaches_what_the_folders_below_it_reach(self):
        allowed = check_layers.reach(check_layers.LAYERS)
        self.assertIn("platform/engine", allowed["platform/render"])
        self.assertIn("platform/mesh", allowed["platform/physics"])
        self.assertNotIn("platform/render", allowed["platform/physics"])
        for folder, below in allowed.items():
            if folder.startswith("platform/"):
                self.assertFalse(any(b.startswith("game") for b in below), folder)
            if folder.startswith("game"):
                self.assertNotIn("platform/render", below, folder)
                self.assertNotIn("platform/input", below, folder)

    def test_the_game_keeps_to_the_table(self):
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        self.assertEqual(check_layers.check(root), [])


if __name__ == "__main__":
    unittest.main()
