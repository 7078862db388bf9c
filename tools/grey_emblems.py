#!/usr/bin/env python3
"""Writes the grey twin of every collection emblem (content/art/collect/NAME.svg ->
NAME_gray.svg): each colour becomes a grey of its brightness, pulled towards a light grey so
the unfinished categories read as quiet; white stays white. Run it after changing an emblem."""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content" / "art" / "collect"


def grey(match):
    h = match.group(1)
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if (r, g, b) == (255, 255, 255):
        return "#ffffff"
    v = round(min(255, 0.55 * (0.299 * r + 0.587 * g + 0.114 * b) + 0.45 * 200))
    return "#%02x%02x%02x" % (v, v, v)


for src in sorted(ROOT.glob("*.svg")):
    if src.stem.endswith("_gray"):
        continue
    out = src.with_name(src.stem + "_gray.svg")
    out.write_text(re.sub(r"#([0-9a-fA-F]{6})", grey, src.read_text()))
