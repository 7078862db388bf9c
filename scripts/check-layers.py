#!/usr/bin/env python3
"""Each library sees only the headers of the layers below it.

Reads every #include "..." of src/ and tools/ and fails with the offending lines when a file reaches
a library that is not below its own. The table is the house's layering, bottom first.
"""
import os
import re
import sys

# library: (folders it owns, libraries it may include)
LAYERS = {
    "base": (["src/base"], []),
    "log": (["src/platform/log"], []),
    "storage": (["src/platform/storage"], ["log"]),
    # Text reads the translators' tables from outside, through storage's capped RegularFile; storage
    # needs nothing of text, so the two stay a line, not a loop.
    "text": (["src/platform/text"], ["storage", "log"]),
    "puzzle_model": (["src/puzzle/model"], ["base", "storage", "text", "log"]),
    "records": (["src/playerdata/records"], ["base", "storage", "log"]),
    "platform": (["src/platform"], ["storage", "log"]),
    "frame": (["src/frame"], ["platform", "text", "base", "log"]),
    "game": (["src/puzzle", "src/playerdata", "src/screens", "src/rewards", "src/crosspromotion"],
             ["frame", "platform", "records", "puzzle_model", "storage", "text", "base", "log"]),
    "app": (["src/app"], ["game", "frame", "platform", "records", "puzzle_model", "storage", "text", "base", "log"]),
    "maps_tool": (["tools/maps"], ["puzzle_model", "storage", "text", "base", "log"]),
    "save_tool": (["tools/save"], ["records", "puzzle_model", "storage", "text", "base", "log"]),
}


def library_of(path):
    """The library owning a path relative to the repository (longest folder wins)."""
    best, length = None, -1
    for lib, (folders, _) in LAYERS.items():
        for folder in folders:
            if (path == folder or path.startswith(folder + "/")) and len(folder) > length:
                best, length = lib, len(folder)
    return best


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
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
                allowed = set(LAYERS[mine][1]) | {mine}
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
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} includes reach a library that is not below their own", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
