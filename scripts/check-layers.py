#!/usr/bin/env python3
"""Each library sees only the headers of the libraries below it.

Reads every #include "..." of src/ and tools/ and fails with the offending lines when a file reaches
a library that is not below its own. The table is the house's layering, bottom first; each library
names the ones it stands on directly and may use everything below those. The game rooms' CMake
libraries (bv_room lines of src/CMakeLists.txt) must link exactly the rooms the table names.

  check-layers.py [--root DIR]    DIR: the repository to check (default: this script's own)
"""
import argparse
import os
import re
import sys

# library: (folders it owns, libraries it stands on directly)
LAYERS = {
    "base": (["src/base"], []),
    "log": (["src/platform/log"], []),
    "storage": (["src/platform/storage"], ["log"]),
    # Text reads the translators' tables from outside, through storage's capped RegularFile; storage
    # needs nothing of text, so the two stay a line, not a loop.
    "text": (["src/platform/text"], ["storage"]),
    "puzzle_model": (["src/puzzle/model"], ["base", "text"]),
    "records": (["src/playerdata/records"], ["base", "storage"]),
    "platform": (["src/platform"], ["storage"]),
    "frame": (["src/frame"], ["platform", "text", "base"]),
    # The game's rooms. Shared game UI first: the popup host, the coin area, the popups' look.
    "gameui": (["src/gameui"], ["frame", "records", "puzzle_model"]),
    "blocks": (["src/blocks"], ["frame", "puzzle_model"]),
    "rewards": (["src/rewards"], ["gameui"]),
    "crosspromotion": (["src/crosspromotion"], ["frame"]),
    "cloud": (["src/cloud"], ["gameui"]),
    "reminders": (["src/reminders"], ["frame"]),
    "tutorials": (["src/tutorials"], ["gameui"]),
    "collection": (["src/collection"], ["gameui", "blocks"]),
    "result": (["src/result"], ["gameui", "rewards", "crosspromotion"]),
    "play": (["src/puzzle"], ["result", "collection", "tutorials", "rewards", "blocks", "gameui"]),
    "stageselect": (["src/stageselect"], ["gameui", "rewards", "crosspromotion", "cloud"]),
    "levelselect": (["src/levelselect"], ["gameui", "rewards"]),
    "app": (["src/app"], ["play", "stageselect", "levelselect", "reminders"]),
    "maps_tool": (["tools/maps"], ["puzzle_model"]),
    "save_tool": (["tools/save"], ["records", "puzzle_model"]),
}

# The game rooms whose CMake library is made by bv_room, by library name.
ROOMS = ["gameui", "blocks", "rewards", "crosspromotion", "cloud", "reminders", "tutorials", "collection",
         "result", "play", "stageselect", "levelselect"]


def below(lib):
    """Every library `lib` may include, itself excluded."""
    seen, todo = set(), list(LAYERS[lib][1])
    while todo:
        dep = todo.pop()
        if dep not in seen:
            seen.add(dep)
            todo.extend(LAYERS[dep][1])
    return seen


def library_of(path):
    """The library owning a path relative to the repository (longest folder wins)."""
    best, length = None, -1
    for lib, (folders, _) in LAYERS.items():
        for folder in folders:
            if (path == folder or path.startswith(folder + "/")) and len(folder) > length:
                best, length = lib, len(folder)
    return best


def include_faults(root):
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    faults = []
    for top in ("src", "tools"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                mine = library_of(path)
                if mine is None:
                    continue
                allowed = below(mine) | {mine}
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = include.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        # Includes are written from src/; a bare name is a sibling of the file.
                        theirs = library_of("src/" + target) if "/" in target else mine
                        if theirs is not None and theirs not in allowed:
                            faults.append(f"{path}:{number}: {mine} includes {target} ({theirs})")
    return faults


def cmake_faults(root):
    """Rooms whose bv_room line links other libraries than the table's."""
    path = os.path.join(root, "src", "CMakeLists.txt")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = {m.group(1): m.group(3).split() for m in re.finditer(r"^bv_room\(bv_(\w+) (\w+)((?: \w+)*)\)", text, re.M)}
    faults = []
    for room in ROOMS:
        want = sorted("bv_" + d for d in LAYERS[room][1])
        got = sorted(lines.get(room, []))
        if room not in lines:
            faults.append(f"src/CMakeLists.txt: no bv_room line for {room}")
        elif got != want:
            faults.append(f"src/CMakeLists.txt: bv_{room} links {' '.join(got)}; the table says {' '.join(want)}")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    root = parser.parse_args().root
    faults = include_faults(root) + cmake_faults(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} faults: an include or a link reaches a library that is not below its own",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
