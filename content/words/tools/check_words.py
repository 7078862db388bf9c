#!/usr/bin/env python3
"""Checks the word lists and collection catalogues of the CJK content languages.

Usage: check_words.py [LANGUAGE ...]   (default: every language that has a word list)

A word list (content/words/<Language>.txt) is one word per line, '#' comments and blank
lines allowed. A catalogue (content/collection/<Language>.txt) is '*' category lines and
word lines with no blank lines at all. Every word must fit the letter grid: one UTF-16
code unit per block, only letters of the language, 2 to 8 blocks long.
Exits with status 1 when any file has an error; warnings do not fail the run.
"""

import collections
import pathlib
import sys

CONTENT = pathlib.Path(__file__).resolve().parents[2]

HIRAGANA = (0x3041, 0x3096)
KATAKANA = (0x30A1, 0x30FA)  # the long-vowel mark U+30FC is left out on purpose
HANGUL = (0xAC00, 0xD7A3)
HAN = (0x4E00, 0x9FFF)

SCRIPTS = {
    "Korean": [HANGUL],
    "Japanese": [HIRAGANA, KATAKANA],
    "SimpleChniese": [HAN],
    "TraditionalChniese": [HAN],
}

MIN_WORDS = 500
MIN_LEN, MAX_LEN = 2, 8
CAT_MIN_LEN, CAT_MAX_LEN = 2, 5
MIN_CATEGORIES = 12
CAT_MIN_WORDS, CAT_MAX_WORDS = 5, 15


class Report:
    def __init__(self, name):
        self.name = name
        self.errors = []
        self.warnings = []

    def error(self, msg):
        self.errors.append(msg)

    def warn(self, msg):
        self.warnings.append(msg)


def read_text(path, rep):
    raw = path.read_bytes()
    if raw.startswith(b"\xef\xbb\xbf"):
        rep.error(f"{path.name}: starts with a byte-order mark")
        raw = raw[3:]
    if b"\r" in raw:
        rep.error(f"{path.name}: contains CR; use LF line ends")
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as exc:
        rep.error(f"{path.name}: not UTF-8 ({exc})")
        return None
    if text and not text.endswith("\n"):
        rep.error(f"{path.name}: last line has no LF")
    if text.endswith("\n\n"):
        rep.error(f"{path.name}: ends with a blank line")
    return text


def bad_chars(word, ranges):
    out = []
    for ch in word:
        cp = ord(ch)
        if cp > 0xFFFF:
            out.append(f"U+{cp:X} (outside the BMP)")
        elif not any(lo <= cp <= hi for lo, hi in ranges):
            out.append(f"U+{cp:04X} {ch!r}")
    return out


def check_word_list(lang, rep):
    path = CONTENT / "words" / f"{lang}.txt"
    if not path.exists():
        rep.error(f"{path} is missing")
        return []
    text = read_text(path, rep)
    if text is None:
        return []
    words = []
    seen = {}
    for no, line in enumerate(text.split("\n")[:-1] if text.endswith("\n") else text.split("\n"), 1):
        if line.startswith("#") or line.strip() == "":
            continue
        if line != line.strip():
            rep.error(f"words line {no}: stray whitespace in {line!r}")
        word = line.strip()
        bad = bad_chars(word, SCRIPTS[lang])
        if bad:
            rep.error(f"words line {no}: {word!r} has non-letters: {', '.join(bad)}")
        if not MIN_LEN <= len(word) <= MAX_LEN:
            rep.error(f"words line {no}: {word!r} is {len(word)} characters long")
        if word in seen:
            rep.error(f"words line {no}: {word!r} repeats line {seen[word]}")
        else:
            seen[word] = no
            words.append(word)
    if len(words) < MIN_WORDS:
        rep.error(f"only {len(words)} words (need {MIN_WORDS})")
    return words


def check_catalogue(lang, words, rep):
    path = CONTENT / "collection" / f"{lang}.txt"
    if not path.exists():
        rep.error(f"{path} is missing")
        return []
    text = read_text(path, rep)
    if text is None:
        return []
    body = text[:-1] if text.endswith("\n") else text
    lines = body.split("\n")
    position = {w: i for i, w in enumerate(words)}
    categories = []
    owner = {}
    for no, line in enumerate(lines, 1):
        if line == "":
            rep.error(f"catalogue line {no}: empty line")
            continue
        if line != line.strip():
            rep.error(f"catalogue line {no}: stray whitespace in {line!r}")
        if line.startswith("*"):
            name = line[1:]
            if not name.strip():
                rep.error(f"catalogue line {no}: category without a name")
            categories.append((name, []))
            continue
        if not categories:
            rep.error(f"catalogue line {no}: word before the first category")
            continue
        name, members = categories[-1]
        bad = bad_chars(line, SCRIPTS[lang])
        if bad:
            rep.error(f"catalogue line {no}: {line!r} has non-letters: {', '.join(bad)}")
        if not CAT_MIN_LEN <= len(line) <= CAT_MAX_LEN:
            rep.error(f"catalogue line {no}: {line!r} is {len(line)} characters long")
        if line not in position:
            rep.error(f"catalogue line {no}: {line!r} ({name}) is not in the word list")
        if line in owner:
            rep.error(f"catalogue line {no}: {line!r} is already in category {owner[line]}")
        else:
            owner[line] = name
        members.append(line)
    if len(categories) < MIN_CATEGORIES:
        rep.error(f"only {len(categories)} categories (need {MIN_CATEGORIES})")
    names = [n for n, _ in categories]
    for n, c in collections.Counter(names).items():
        if c > 1:
            rep.error(f"category name {n!r} used {c} times")
    for name, members in categories:
        if not CAT_MIN_WORDS <= len(members) <= CAT_MAX_WORDS:
            rep.error(f"category {name!r} has {len(members)} words")
    return [(n, m, [position.get(w, -1) for w in m]) for n, m in categories]


def summary(lang, words, cats):
    lengths = collections.Counter(len(w) for w in words)
    dist = ", ".join(f"{k}:{lengths[k]}" for k in sorted(lengths))
    print(f"  words: {len(words)}  lengths {dist}")
    for name, members, pos in cats:
        known = [p for p in pos if p >= 0]
        span = f"rank {min(known)}-{max(known)}, median {sorted(known)[len(known) // 2]}" if known else "-"
        print(f"  *{name}: {len(members)} words, {span}")


def main(argv):
    langs = argv[1:] or [l for l in SCRIPTS if (CONTENT / "words" / f"{l}.txt").exists()]
    failed = False
    for lang in langs:
        if lang not in SCRIPTS:
            print(f"unknown language {lang}")
            failed = True
            continue
        rep = Report(lang)
        words = check_word_list(lang, rep)
        cats = check_catalogue(lang, words, rep)
        print(f"{lang}: {'FAIL' if rep.errors else 'ok'}")
        summary(lang, words, cats)
        for e in rep.errors:
            print(f"  error: {e}")
        for w in rep.warnings:
            print(f"  warning: {w}")
        failed |= bool(rep.errors)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
