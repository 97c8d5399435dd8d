#!/usr/bin/env python3
"""Tunes the limits (moves or seconds) of the levels until the greedy bot's win rate lies in the
band that each level's aim asks for, and writes them to tools/level/limits.json.

    tools/level/tune.py --bot build/orchardale-bot [--levels 2-5 3-1 ...] [--rounds 4]

Each round plays every level that is not yet in its band (100 greedy games) and moves its
limit: down when the bot wins too often, using the moves (or seconds) the bot had left at its
wins (a game won with L left is also won with up to L fewer), up by a step when it wins too
rarely. The level files are rebuilt after every round (make_levels.py).

The bands lie inside those of the balance report (docs/balance/README.md): chapter 1 levels
1-10 at least 90 %, hard levels 15-50 %, the others narrower than the report asks, each with a
target the limit is moved toward; the last twelve levels of chapter 4 aim lower still.
"""

from __future__ import annotations

import argparse
import copy
import importlib
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import designs  # noqa: E402
import make_levels  # noqa: E402

BANDS = {"easy": (0.75, 1.0), "relief": (0.8, 1.0), "medium": (0.5, 0.85), "hard": (0.15, 0.5)}
TARGETS = {"easy": 0.88, "relief": 0.92, "medium": 0.68, "hard": 0.32}
# The last twelve levels of the game, the hardest of all.
END_TARGETS = {"easy": 0.8, "relief": 0.85, "medium": 0.55, "hard": 0.22}
# The share of the limit a typical (median) win leaves.
LEFT_SHARE = {"easy": 0.3, "relief": 0.35, "medium": 0.2, "hard": 0.1}
# Goals grow at most this many times over the design's.
GOAL_CAP = 10.0
FIRST_LEVELS = (0.9, 1.0)  # chapter 1, levels 1-10
FIRST_TARGET = 0.95
LIMITS = os.path.join(HERE, "limits.json")


def band(lv) -> tuple[float, float]:
    if lv.chapter == 1 and lv.level <= 10:
        return FIRST_LEVELS
    return BANDS[lv.aim]


def target(lv) -> float:
    if lv.chapter == 1 and lv.level <= 10:
        return FIRST_TARGET
    if lv.chapter == 4 and lv.level > 36:
        return END_TARGETS[lv.aim]
    return TARGETS[lv.aim]


def play(bot: str, lv, runs: int, jobs: int, policy: str = "greedy") -> dict:
    out = subprocess.run(
        [bot, "--level", lv.name(), "--levels", os.path.join(ROOT, "levels"), "--runs",
         str(runs), "--jobs", str(jobs), "--policy", policy, "--quiet"],
        check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def cut_for(summary: dict, want: float) -> int:
    """How many moves (or seconds) can go while the win rate stays at `want` or above."""
    rate = summary["win_rate"]
    left = summary["left_at_win"]
    q1, med, q3 = left["q1"], left["median"], left["q3"]
    # Share of the wins that had at least k left: 1 at 0, 3/4 at q1, 1/2 at the median, 1/4 at
    # q3, reaching 0 as far beyond q3 as q3 is beyond the median.
    points = [(0, 1.0), (q1, 0.75), (med, 0.5), (q3, 0.25), (q3 + max(1, q3 - med), 0.0)]
    best = 0
    for k in range(0, int(points[-1][0]) + 1):
        share = 0.0
        for (k0, s0), (k1, s1) in zip(points, points[1:]):
            if k0 <= k <= k1:
                share = s0 if k1 == k0 else s0 + (s1 - s0) * (k - k0) / (k1 - k0)
                break
        if rate * share >= want:
            best = k
    return best


def scalable(lv) -> bool:
    return any(lv.goals.get(k) for k in make_levels.SCALED_GOALS)


def step_level(lv, design, knobs: dict, s: dict) -> dict:
    """The knobs for the next round from one round's summary."""
    lo, hi = band(lv)
    rate = s["win_rate"]
    m = knobs.get("limit", design.moves or design.seconds)
    f = knobs.get("goals", 1.0)
    c = knobs.get("colours", design.colours)
    timed = not design.moves
    floor = (30 if timed else 10) if not scalable(lv) else (40 if timed else 16)
    share = LEFT_SHARE[lv.aim] if not (lv.chapter == 1 and lv.level <= 10) else 0.3
    used = max(1.0, m - s["left_at_win"]["median"]) if s["wins"] else m
    new = dict(knobs)
    if rate < lo:
        if f > 1.0:
            new["goals"] = round(max(1.0, f * (0.8 if rate < lo / 2 else 0.9)), 2)
        else:
            step = max(2, round(m * 0.12))
            new["limit"] = m + (2 * step if rate < lo / 2 else step)
        return new
    spare = s["left_at_win"]["median"] - share * m
    if rate > hi:
        cut = max(1, cut_for(s, target(lv)))
    elif rate >= target(lv) + 0.08:
        cut = cut_for(s, target(lv))
    elif rate >= target(lv) and spare > 0.1 * m:
        # In the band, but won with too much to spare: cut toward the share of the limit a
        # win should leave, as far as the band allows.
        cut = min(round(0.7 * spare), cut_for(s, max(lo + 0.05, target(lv) - 0.05)))
    else:
        return new
    if cut <= 0 and rate <= hi:
        return new
    if m - cut >= floor:
        new["limit"] = m - cut
    elif scalable(lv) and f < GOAL_CAP:
        # The goals are met too fast for a sensible budget: keep the budget, raise the goals so
        # that a typical win uses (1 - share) of it.
        keep = max(floor, min(m, 24 if not timed else 60))
        new["limit"] = keep
        new["goals"] = round(min(GOAL_CAP, f * max(1.15, (1 - share) * keep / used)), 2)
    elif c < 5 and design.colours > 3:  # three-colour levels keep their three colours
        new["limit"] = max(floor, m - cut)
        new["colours"] = c + 1
    else:
        new["limit"] = max(floor, m - cut)
    return new


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bot", required=True)
    ap.add_argument("--levels", nargs="*", default=[], help="C-L names; default all")
    ap.add_argument("--rounds", type=int, default=4)
    ap.add_argument("--runs", type=int, default=100)
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    tuned = json.load(open(LIMITS)) if os.path.exists(LIMITS) else {}
    pending = set(args.levels) if args.levels else None
    for rnd in range(args.rounds):
        subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True,
                       capture_output=True)
        fresh = importlib.reload(designs)
        original = {lv.name(): lv for lv in copy.deepcopy(fresh.LEVELS)}
        levels = [lv for lv in fresh.LEVELS if not lv.fixed]
        make_levels.apply_limits(levels)
        if pending is not None:
            levels = [lv for lv in levels if lv.name() in pending]
        changed = set()
        for lv in levels:
            s = play(args.bot, lv, args.runs, args.jobs)
            knobs = tuned.get(lv.name(), {})
            new = step_level(lv, original[lv.name()], knobs, s)
            lo, hi = band(lv)
            flag = "ok" if lo <= s["win_rate"] <= hi else "MISS"
            print(f"round {rnd} {lv.name():5} {lv.aim:6} {lv.limit_text():9} x{knobs.get('goals', 1)}"
                  f" c{lv.colours} win {s['win_rate']:.2f} left {s['left_at_win']['median']} "
                  f"{flag} -> {new}", flush=True)
            if new != knobs:
                tuned[lv.name()] = new
                changed.add(lv.name())
        with open(LIMITS, "w") as f:
            json.dump(dict(sorted(tuned.items(),
                                  key=lambda kv: [int(x) for x in kv[0].split("-")])), f,
                      indent=1)
            f.write("\n")
        print(f"round {rnd}: {len(changed)} levels changed", flush=True)
        pending = changed
        if not changed:
            break
    subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
