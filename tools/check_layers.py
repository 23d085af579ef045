#!/usr/bin/env python3
"""Checks the source folders' #include lines against the layer table below.

Every folder of platform/, game/ and app/ is a row of LAYERS, naming the
folders it may include; through them it may include what they may include.
A folder always includes its own files. The check fails, naming the file and
line, on:
  - an include of a folder the row does not reach (an arrow upwards or sideways),
  - a cycle between folders,
  - a library header (SDL, GL, ...) in a folder LIBRARIES does not give it,
  - a source file in a folder without a row, or a row naming an unknown folder,
  - a table whose own arrows form a cycle.

Usage: check_layers.py [REPO_ROOT]   (default: the folder above tools/)
"""

import os
import re
import sys

# Bottom first. A new folder gets a row here, under the folders it builds on.
LAYERS = {
    "platform/engine": [],
    "platform/mesh": ["platform/engine"],
    "platform/ui": ["platform/engine"],
    "platform/audio": ["platform/engine"],
    "platform/services": ["platform/engine"],
    "platform/services/games": ["platform/ui"],
    "platform/services/dialogs": ["platform/services", "platform/ui"],
    "platform/scene": ["platform/mesh"],
    "platform/physics": ["platform/scene"],
    "platform/input": ["platform/ui"],
    "platform/render": ["platform/scene", "platform/ui", "platform/services"],
    "game/progress": ["platform/engine"],
    "game/shared": ["platform/ui", "platform/audio"],
    "game/ads": ["game/progress", "platform/services"],
    "game/services": ["game/shared", "platform/services/games", "platform/services/dialogs"],
    "game/behaviours": ["game/progress", "platform/physics", "platform/scene", "platform/ui"],
    "game/driving": ["game/progress", "game/shared", "platform/physics", "platform/scene"],
    "game/flow": ["game/ads", "game/services", "game/progress", "game/shared", "platform/services"],
    "game/garage": ["game/flow"],
    "game/levelselect": ["game/flow"],
    "game/play": ["game/ads", "game/behaviours", "game/services", "game/progress", "game/shared", "platform/services",
                  "platform/physics"],
    "game": ["game/behaviours", "game/driving", "game/garage", "game/levelselect", "game/play"],
    "app": ["game", "platform/input", "platform/render"],
}

# Which folders may include a library's headers directly.
LIBRARIES = {
    "SDL": (("SDL.h", "SDL_", "SDL2/"), ("platform/audio", "platform/input", "platform/render", "app")),
    "OpenGL": (("GL/", "GLES", "gl.h"), ("platform/render",)),
    "Dear ImGui": (("imgui",), ("platform/render",)),
    "Bullet": (("BulletCollision/", "BulletDynamics/", "LinearMath/", "btBullet"), ("platform/physics",)),
    "SQLite": (("sqlite3",), ("platform/engine", "platform/services/games")),
}

SOURCE_ROOTS = ("platform", "game", "app")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def reach(table):
    """Every folder each row may include, through the rows it names."""
    closure = {}

    def visit(folder, path):
        if folder in closure:
            return closure[folder]
        if folder in path:
            return set()  # reported by table_problems
        below = set()
        for lower in table.get(folder, []):
            below.add(lower)
            below |= visit(lower, path + [folder])
        closure[folder] = below
        return below

    for folder in table:
        visit(folder, [])
    return closure


def find_cycle(graph):
    """One cycle of the graph as a list of nodes (first repeated last), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def table_problems(table):
    problems = []
    for folder, lowers in table.items():
        for lower in lowers:
            if lower not in table:
                problems.append(f"layer table: {folder} names {lower}, which has no row")
    cycle = find_cycle({folder: set(lowers) for folder, lowers in table.items()})
    if cycle:
        problems.append("layer table: its rows form a cycle: " + " -> ".join(cycle))
    return problems


def folder_of(path, table):
    """The table row a repository path (file or include) belongs to: the longest row that holds it."""
    directory = os.path.dirname(path)
    best = None
    for folder in table:
        if directory == folder or directory.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def source_files(root):
    for top in SOURCE_ROOTS:
        for base, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")


def library_of(header):
    for library, (prefixes, _) in LIBRARIES.items():
        if any(header.startswith(p) for p in prefixes):
            return library
    return None


def check(root, table=LAYERS, libraries=LIBRARIES):
    """All problems of the tree at `root`, as "file:line: message" lines."""
    problems = table_problems(table)
    allowed = reach(table)
    arrows = {}  # folder -> {included folder: first "file:line" seen}
    for path in source_files(root):
        folder = folder_of(path, table)
        if folder is None:
            problems.append(f"{path}: its folder {os.path.dirname(path)} has no row in the layer table "
                            "(tools/check_layers.py LAYERS)")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, header = match.groups()
                where = f"{path}:{number}"
                if quote == '"' and header.split("/")[0] in SOURCE_ROOTS:
                    target = folder_of(header, table)
                    if target is None:
                        problems.append(f"{where}: includes {header}, whose folder has no row in the layer table")
                        continue
                    if target == folder:
                        continue
                    arrows.setdefault(folder, {}).setdefault(target, where)
                    if target not in allowed.get(folder, set()):
                        problems.append(f"{where}: {folder} may not include {target} ({header}); "
                                        f"{folder} builds on {', '.join(table[folder]) or 'nothing'}")
                    continue
                library = library_of(header)
                if library and folder not in libraries[library][1]:
                    problems.append(f"{where}: {folder} may not include {library} headers ({header}); "
                                    f"only {', '.join(libraries[library][1])} may")
    cycle = find_cycle({folder: set(targets) for folder, targets in arrows.items()})
    if cycle:
        steps = [f"{a} -> {b} ({arrows[a][b]})" for a, b in zip(cycle, cycle[1:])]
        problems.append("include cycle between folders: " + "; ".join(steps))
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} layer problem(s); the allowed arrows are LAYERS in tools/check_layers.py")
        return 1
    print("layers: every include runs down the layer table")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
