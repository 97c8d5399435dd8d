#!/usr/bin/env python3
"""Writes the level files levels/dataC/dataL.txt and the plan table of docs/levels.md from the
designs in tools/level/designs.py, with the tuned values of tools/level/limits.json.

    tools/level/make_levels.py            # write levels/ and the plan table
    tools/level/make_levels.py --check    # only report design problems (exit 1 when any)
    tools/level/make_levels.py --diff     # rebuild in memory: exit 1 when levels/ or the plan
                                          # table differ from what the designs give
    tools/level/make_levels.py --stats    # the design statistics, a markdown section

The tutorial levels 1-1 ... 1-5 keep their files. The plan table lies between the markers
`<!-- plan -->` and `<!-- end of plan -->` in docs/levels.md; everything else there is kept.
"""

from __future__ import annotations

import argparse
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import checks  # noqa: E402
import designs  # noqa: E402
from levelgen import level_text, plan_header, plan_row, problems  # noqa: E402

LIMITS = os.path.join(HERE, "limits.json")
BEGIN, END = "<!-- plan -->", "<!-- end of plan -->"

SCALED_GOALS = ("red", "yellow", "blue", "green", "fruit0", "fruit1", "king")
GOAL_CAPS = {"fruit0": 9, "fruit1": 9, "king": 9}
SCORE_PER_CELL = 200  # the first guess at a score goal, as the game would take it from the board


def scaled(lv, factor: float) -> None:
    """Colour, fruit and colour-special goals times `factor`, each within what a player counts."""
    for key in SCALED_GOALS:
        if lv.goals.get(key):
            n = max(1, round(lv.goals[key] * factor))
            lv.goals[key] = min(n, GOAL_CAPS.get(key, checks.MAX_COLOUR_GOAL))


def load_tuned(path: str = LIMITS) -> dict:
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return json.load(f)


def apply_limits(levels, tuned: dict | None = None) -> None:
    """Tuned values: {"C-L": {"limit": N, "goals": F, "score": S, "colours": C}}, each optional;
    the limit is moves or seconds as the level counts them, F multiplies the scalable goals, S is
    the score goal. A tuned colour count is applied so that the check can refuse it."""
    tuned = load_tuned() if tuned is None else tuned
    for lv in levels:
        if lv.fixed:
            continue
        t = tuned.get(lv.name(), {})
        if "limit" in t:
            if lv.moves:
                lv.moves = int(t["limit"])
            else:
                lv.seconds = int(t["limit"])
        if "goals" in t:
            scaled(lv, float(t["goals"]))
        if "colours" in t:
            lv.colours = int(t["colours"])
        lv.score = int(t.get("score", lv.score or SCORE_PER_CELL * (81 - len(lv.hidden()))))


def kept_text(lv) -> str:
    with open(os.path.join(ROOT, "levels", f"data{lv.chapter}", f"data{lv.level}.txt")) as f:
        return f.read()


def build(tuned: dict | None = None):
    """The designs with their tuned values, the designs as drawn, and each level's file text."""
    drawn = copy.deepcopy(designs.LEVELS)
    levels = copy.deepcopy(designs.LEVELS)
    apply_limits(levels, tuned)
    texts = {lv.name(): kept_text(lv) if lv.fixed else level_text(lv) for lv in levels}
    return levels, drawn, texts


def all_problems(levels, drawn, texts) -> list[str]:
    out = []
    seen = set()
    for lv, design in zip(levels, drawn):
        if lv.name() in seen:
            out.append(f"{lv.name()}: designed twice")
        seen.add(lv.name())
        out += [f"{lv.name()}: {p}" for p in problems(lv)]
        out += [f"{lv.name()}: {p}" for p in checks.level_problems(lv, design, texts[lv.name()])]
    expected = {f"{c}-{n}" for c in range(1, 5) for n in range(1, 49)}
    out += [f"{name}: no design" for name in sorted(expected - seen)]
    out += checks.set_problems(levels, texts)
    return out


def plan_doc(levels) -> tuple[str, str]:
    doc = os.path.join(ROOT, "docs", "levels.md")
    with open(doc) as f:
        text = f.read()
    table = "\n".join([plan_header()] + [plan_row(lv) for lv in levels])
    block = f"{BEGIN}\n{table}\n{END}"
    if BEGIN in text:
        head, rest = text.split(BEGIN, 1)
        tail = rest.split(END, 1)[1]
        return doc, head + block + tail
    return doc, text.rstrip("\n") + "\n\n" + block + "\n"


def stats(levels, texts) -> str:
    """Plain boards, repeated boards and files, outlines, moves, goals, colours and what each
    chapter brings in, as a markdown section."""
    names = [lv.name() for lv in levels]
    boards = [checks.board_of(texts[n]) for n in names]
    files = [texts[n] for n in names]
    moves = [lv.moves for lv in levels if lv.moves]
    seconds = [lv.seconds for lv in levels if lv.seconds]
    colour_goals = [v for lv in levels for k, v in lv.goals.items() if k in SCALED_GOALS[:4]]
    out = ["## Design statistics", "",
           "| | |", "|---|---|",
           f"| plain 9 x 9 boards | {sum(map(checks.plain, files))} of {len(levels)} |",
           f"| levels sharing their board with another | {len(boards) - len(set(boards))} |",
           f"| levels whose file is the same as another's | {len(files) - len(set(files))} |",
           f"| outlines in use | {len({lv.shape for lv in levels if not lv.fixed})} |",
           f"| move budgets | {min(moves)}-{max(moves)} moves ({len(moves)} levels), "
           f"{min(seconds)}-{max(seconds)} s ({len(seconds)} timed levels) |",
           f"| largest colour goal | {max(colour_goals)} |",
           "| colours | " + ", ".join(f"{c}: {sum(1 for lv in levels if lv.colours == c)} levels"
                                     for c in (3, 4, 5)) + " |",
           "", "| chapter | hard levels | brought in |", "|---|---|---|"]
    for c in sorted({lv.chapter for lv in levels}):
        mine = [lv for lv in levels if lv.chapter == c]
        hard = ", ".join(str(lv.level) for lv in mine if lv.aim == "hard")
        new = ", ".join(f"{lv.new} ({lv.level})" for lv in mine if lv.new)
        out.append(f"| {c} | {hard} | {new} |")
    return "\n".join(out) + "\n"


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="only report design problems")
    ap.add_argument("--diff", action="store_true",
                    help="report where levels/ and the plan differ from a rebuild")
    ap.add_argument("--stats", action="store_true", help="print the design statistics")
    ap.add_argument("--out", default=os.path.join(ROOT, "levels"), help="levels folder")
    args = ap.parse_args()
    levels, drawn, texts = build()
    if args.stats:
        print(stats(levels, texts), end="")
        return 0
    bad = all_problems(levels, drawn, texts)
    for p in bad:
        print(p)
    hard = sum(1 for lv in levels if lv.aim == "hard")
    if args.check:
        print(f"{len(levels)} designs, {hard} hard, {len(bad)} problems")
        return 1 if bad else 0
    if bad:
        return 1
    doc, plan = plan_doc(levels)
    if args.diff:
        differ = []
        for lv in levels:
            path = os.path.join(args.out, f"data{lv.chapter}", f"data{lv.level}.txt")
            old = open(path).read() if os.path.exists(path) else None
            if old != texts[lv.name()]:
                differ.append(path)
        if open(doc).read() != plan:
            differ.append(doc + " (the plan table)")
        for path in differ:
            print(f"{path}: differs from the rebuild (run tools/level/make_levels.py)")
        return 1 if differ else 0
    for lv in levels:
        if lv.fixed:
            continue
        folder = os.path.join(args.out, f"data{lv.chapter}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"data{lv.level}.txt"), "w") as f:
            f.write(texts[lv.name()])
    with open(doc, "w") as f:
        f.write(plan)
    print(f"{len(levels)} levels, {hard} hard")
    return 0


if __name__ == "__main__":
    sys.exit(main())
