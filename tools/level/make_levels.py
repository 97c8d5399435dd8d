#!/usr/bin/env python3
"""Writes the level files levels/dataC/dataL.txt and the plan table of docs/levels.md from the
designs in tools/level/designs.py, with the tuned limits of tools/level/limits.json.

    tools/level/make_levels.py            # write levels/ and the plan table
    tools/level/make_levels.py --check    # only report design problems (exit 1 when any)

The tutorial levels 1-1 ... 1-5 keep their files. The plan table lies between the markers
`<!-- plan -->` and `<!-- end of plan -->` in docs/levels.md; everything else there is kept.
"""

from __future__ import annotations

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import designs  # noqa: E402
from levelgen import level_text, plan_header, plan_row, problems  # noqa: E402

LIMITS = os.path.join(HERE, "limits.json")
BEGIN, END = "<!-- plan -->", "<!-- end of plan -->"


SCALED_GOALS = ("red", "yellow", "blue", "green", "fruit0", "fruit1", "king")


def scaled(lv, factor: float) -> None:
    """Colour, fruit and colour-special goals times `factor` (fruits at most 9)."""
    for key in SCALED_GOALS:
        if lv.goals.get(key):
            n = max(1, round(lv.goals[key] * factor))
            lv.goals[key] = min(n, 9) if key.startswith("fruit") else n


def apply_limits(levels) -> None:
    """Tuned values: {"C-L": {"limit": N, "goals": F, "colours": C}}, each optional; the limit
    is moves or seconds as the level counts them, F multiplies the scalable goals."""
    if not os.path.exists(LIMITS):
        return
    with open(LIMITS) as f:
        tuned = json.load(f)
    for lv in levels:
        t = tuned.get(lv.name())
        if t is None or lv.fixed:
            continue
        if "limit" in t:
            if lv.moves:
                lv.moves = int(t["limit"])
            else:
                lv.seconds = int(t["limit"])
        if "goals" in t:
            scaled(lv, float(t["goals"]))
        if "colours" in t:
            lv.colours = int(t["colours"])


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="only report design problems")
    ap.add_argument("--out", default=os.path.join(ROOT, "levels"), help="levels folder")
    args = ap.parse_args()
    levels = designs.LEVELS
    apply_limits(levels)
    bad = 0
    seen = set()
    for lv in levels:
        if lv.name() in seen:
            print(f"{lv.name()}: designed twice")
            bad += 1
        seen.add(lv.name())
        for p in problems(lv):
            print(f"{lv.name()}: {p}")
            bad += 1
    expected = {f"{c}-{n}" for c in range(1, 5) for n in range(1, 49)}
    for name in sorted(expected - seen):
        print(f"{name}: no design")
        bad += 1
    hard = [lv for lv in levels if lv.aim == "hard"]
    for a, b in zip(levels, levels[1:]):
        if a.chapter == b.chapter and a.aim == b.aim == "hard":
            print(f"{a.name()} and {b.name()}: two hard levels in a row")
            bad += 1
    if args.check:
        print(f"{len(levels)} designs, {len(hard)} hard, {bad} problems")
        return 1 if bad else 0
    if bad:
        return 1
    for lv in levels:
        if lv.fixed:
            continue
        folder = os.path.join(args.out, f"data{lv.chapter}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"data{lv.level}.txt"), "w") as f:
            f.write(level_text(lv))
    doc = os.path.join(ROOT, "docs", "levels.md")
    with open(doc) as f:
        text = f.read()
    table = "\n".join([plan_header()] + [plan_row(lv) for lv in levels])
    block = f"{BEGIN}\n{table}\n{END}"
    if BEGIN in text:
        head, rest = text.split(BEGIN, 1)
        tail = rest.split(END, 1)[1]
        text = head + block + tail
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    with open(doc, "w") as f:
        f.write(text)
    print(f"{len(levels)} levels, {len(hard)} hard")
    return 0


if __name__ == "__main__":
    sys.exit(main())
