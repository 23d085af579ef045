#!/usr/bin/env python3
"""Makes the fuzzers' seed corpora under tests/fuzz/corpus/ from the game's
real files: its scenes (gameplay cut down to the objects something refers
to, so that mutating it stays quick), a handful of its scenarios, and stores
written by the game itself with pending logs beside them.

Usage: make_fuzz_seeds.py RIDGEWAY_BINARY   (the corpora are rewritten)
"""

import json
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CORPUS = ROOT / "tests" / "fuzz" / "corpus"
SCENES = ["splash", "profile", "game_over", "physics_test"]
SCENARIOS = ["boot/first_start.scn", "boot/second_start.scn", "menus/exit_dialog.scn", "menus/garage_browse.scn",
             "menus/level_locked.scn", "play/countdown.scn", "menus/career_to_gameplay.scn"]


def referenced_only(scene):
    """The scene with the big containers' children kept only where a reference leads."""
    refs = set()

    def collect(value):
        if isinstance(value, str) and value.startswith("/"):
            refs.add(value)
        elif isinstance(value, dict):
            for v in value.values():
                collect(v)
        elif isinstance(value, list):
            for v in value:
                collect(v)

    collect(scene)

    def prune(obj, path):
        kept = []
        for child in obj.get("children", []):
            child_path = path + "/" + child["name"]
            if any(r == child_path or r.startswith(child_path + "/") for r in refs):
                prune(child, child_path)
                kept.append(child)
        if "children" in obj:
            obj["children"] = kept

    for obj in scene["objects"]:
        if obj["name"] in ("Terrain", "OldLevels", "JumpLevels"):
            prune(obj, "/" + obj["name"])
    return scene


def record(number, entries):
    """One pending-log record, as the store writes it (store_pending_log.cpp)."""
    payload = struct.pack("<III", number & 0xFFFFFFFF, number >> 32, len(entries))
    for key, value in entries:
        k = key.encode()
        if isinstance(value, int):
            payload += b"\x01" + struct.pack("<I", len(k)) + k + struct.pack("<i", value)
        elif isinstance(value, float):
            payload += b"\x02" + struct.pack("<I", len(k)) + k + struct.pack("<f", value)
        else:
            v = value.encode()
            payload += b"\x03" + struct.pack("<I", len(k)) + k + struct.pack("<I", len(v)) + v
    return b"RWPL" + struct.pack("<II", len(payload), zlib.crc32(payload)) + payload


def store_input(db, log):
    return struct.pack("<I", len(db)) + db + log


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    fresh(CORPUS / "scene")
    for name in SCENES:
        shutil.copy(ROOT / "content" / "scenes" / (name + ".json"), CORPUS / "scene" / (name + ".json"))
    gameplay = referenced_only(json.loads((ROOT / "content" / "scenes" / "gameplay.json").read_text()))
    (CORPUS / "scene" / "gameplay_referenced.json").write_text(json.dumps(gameplay, separators=(",", ":")))

    fresh(CORPUS / "scenario")
    for name in SCENARIOS:
        shutil.copy(ROOT / "tests" / "scenarios" / name, CORPUS / "scenario" / name.replace("/", "_"))

    fresh(CORPUS / "store")
    with tempfile.TemporaryDirectory() as tmp:
        dbs = {}
        for name in ("boot/first_start.scn", "menus/garage_unlock.scn"):
            path = Path(tmp) / (Path(name).stem + ".db")
            subprocess.run([binary, "--headless", "--quiet", "--store", str(path), "--script",
                            str(ROOT / "tests" / "scenarios" / name)], check=True, cwd=ROOT,
                           stdout=subprocess.DEVNULL)
            dbs[path.stem] = path.read_bytes()
    log = record(1, [("TotalEarning", 450), ("Score", 1200)]) + record(2, [("Name", "Driver"), ("Volume", 0.5)])
    seeds = {
        "empty": store_input(b"", b""),
        "first_start": store_input(dbs["first_start"], b""),
        "garage_unlock": store_input(dbs["garage_unlock"], b""),
        "first_start_with_pending": store_input(dbs["first_start"], log),
        "pending_only": store_input(b"", log),
        "pending_cut_short": store_input(b"", log[:-5]),
    }
    for name, data in seeds.items():
        (CORPUS / "store" / name).write_bytes(data)


if __name__ == "__main__":
    main()
