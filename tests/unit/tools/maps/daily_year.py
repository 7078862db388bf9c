#!/usr/bin/env python3
"""A year of daily puzzles of every content language, through brimvale-maps daily as authors run it.

  daily_year.py MAPS_TOOL CONTENT_DIR GOLDEN_FILE WORK_DIR [--write-golden]

Every level passes the stage files' level checks (check-levels), no answer set comes back within 365 days,
the sizes follow the week, two runs print the same bytes, and a few days match the golden file (kept in the
source, so a change of machine, compiler or library shows).
"""
import datetime
import os
import subprocess
import sys

LANGUAGES = ["English", "Korean", "Japanese", "SimpleChniese", "TraditionalChniese"]
# 366 dates with a leap day among them.
FIRST = datetime.date(2027, 3, 1)
DAYS = 366
SIZES = [4, 4, 5, 5, 5, 6, 6]  # Monday first
GOLDEN_RUNS = [("2027-01-04", 7), ("2028-02-29", 1)]


def daily(tool, content, lang, date, days):
    return subprocess.run([tool, "daily", "--content", content, "--lang", lang, "--date", date, "--days",
                           str(days)], check=True, capture_output=True).stdout


def main():
    tool, content, golden, work = sys.argv[1:5]
    faults = []
    files = []
    os.makedirs(work, exist_ok=True)
    for lang in LANGUAGES:
        first = daily(tool, content, lang, FIRST.isoformat(), DAYS)
        if daily(tool, content, lang, FIRST.isoformat(), DAYS) != first:
            faults.append(f"{lang}: two runs printed different levels")
        path = os.path.join(work, f"daily_{lang}.txt")
        with open(path, "wb") as f:
            f.write(first)
        files.append(path)
        lines = first.decode("utf-8").splitlines()
        if len(lines) != DAYS:
            faults.append(f"{lang}: {len(lines)} lines for {DAYS} days")
        seen = {}
        for i, line in enumerate(lines):
            tokens = line.split(" ")
            day = FIRST + datetime.timedelta(days=i)
            if tokens[0] != day.strftime("%Y%m%d"):
                faults.append(f"{lang} {day}: level number {tokens[0]}")
            count = int(tokens[1])
            answers = frozenset(tokens[2:2 + count])
            if len(answers) != count:
                faults.append(f"{lang} {day}: an answer twice")
            size = len(tokens[2 + count].split("/"))
            if size != SIZES[day.weekday()]:
                faults.append(f"{lang} {day}: {size} x {size} on weekday {day.weekday()}")
            if answers in seen and i - seen[answers] <= 365:
                faults.append(f"{lang} {day}: the answers of {FIRST + datetime.timedelta(days=seen[answers])}")
            seen[answers] = i
    check = subprocess.run([tool, "check-levels", "--content", content] + files, capture_output=True,
                           text=True)
    if check.returncode != 0:
        faults.append("check-levels:\n" + check.stdout + check.stderr)

    text = ""
    for lang in LANGUAGES:
        for date, days in GOLDEN_RUNS:
            text += f"# {lang} {date} {days}\n" + daily(tool, content, lang, date, days).decode("utf-8")
    if "--write-golden" in sys.argv:
        with open(golden, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        with open(golden, encoding="utf-8") as f:
            if f.read() != text:
                faults.append(f"the golden days differ from {golden} (this run's are in {work}/golden.txt)")
                with open(os.path.join(work, "golden.txt"), "w", encoding="utf-8") as out:
                    out.write(text)
    for fault in faults:
        print(fault)
    print(f"{len(LANGUAGES)} languages x {DAYS} days: {'ok' if not faults else f'{len(faults)} faults'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
