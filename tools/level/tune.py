#!/usr/bin/env python3
"""Tunes the levels with the bot: the limit (moves or seconds) and the goals until a player's win
rate sits at the middle of the level's band, then the score goal so that the stars mean
something; writes tools/level/limits.json.

    tools/level/tune.py --bot build/orchardale-bot [--levels 2-5 3-1 ...] [--rounds 8]
                        [--player regular] [--runs 400] [--jobs 6]

Seeds: round r plays `--seed F + r` with F = `--first-seed` (10 by default, never below: games
from 1,000,000 on), which the balance report (seed 1) never plays; see docs/balance/README.md.

Each level aims at a win rate (`aim_for`) of the regular player (docs/bot.md, who thinks about
1.5 s a swap, so a timed level's clock runs while it thinks): the chapter's rate for its aim,
falling from chapter to chapter, and within a run of medium levels falling toward the hard level
that ends the run. Each round plays every level not yet settled, then moves one knob: the limit,
within 15-35 moves (12 for relief levels that ask for nothing but a score, and always 3 above the
timer bombs' counts) or 30-120 seconds; when the limit is at an end, the scalable goals (colours,
fruits, colour specials, within what a player counts); on a level that asks for nothing but a
score, or when neither the limit nor the goals can move, the score goal itself. Where earlier
rounds bracketed the aim the next value lies between them. The colours are never touched: they
are the design's. Once a level's rate is near its aim, its score goal is set from the winning
games: every win earns a star, about two wins in three two and one in six three, the nearest
the game's star rule comes to a median and a top quarter (the bar's 0.6 mark at 2.4 times the
goal, 0.9 only in the bonus time, at 3.6 times; moves left at the win add stars of their own). The level files are rebuilt after
every round.
"""

from __future__ import annotations

import argparse
import copy
import importlib
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import checks  # noqa: E402
import designs  # noqa: E402
import make_levels  # noqa: E402

LIMITS = os.path.join(HERE, "limits.json")
FIRST_SEED = 10

# The chapter's win rate for each aim, chapters 1-4: every aim falls from chapter to chapter.
AIMS = {
    "easy": (0.93, 0.89, 0.85, 0.81),
    "relief": (0.95, 0.91, 0.87, 0.83),
    "medium": (0.72, 0.66, 0.60, 0.55),
    "hard": (0.35, 0.31, 0.28, 0.25),
}
FIRST_LEVELS_AIM = 0.985  # chapter 1, levels 1-10: every player, the new one too, wins 90 % or more
FIRST_LEVELS_TOLERANCE = 0.015
CLIMB = 0.09              # a run's first medium level aims this much above the chapter's rate,
#                           its last one this much below
TOLERANCE = {"easy": 0.035, "relief": 0.035, "medium": 0.045, "hard": 0.035}
# Share of wins with two stars or more, and with three. A median win with two stars and a top
# quarter with three cannot both hold under the game's star rule (the three-star mark needs 1.5
# times the two-star score, in the bonus time only): these are the nearest pair it allows, the
# shares the shipped levels reached once their tuned score goals were all lowered by 3 % (the
# tuner's own rounds had stopped at 60 % and 14 %).
STARS_TWO, STARS_THREE = 0.64, 0.16


def aim_for(levels, lv) -> float:
    if lv.chapter == 1 and lv.level <= 10:
        return FIRST_LEVELS_AIM
    base = AIMS[lv.aim][lv.chapter - 1]
    if lv.aim != "medium":
        return base
    chapter = [x for x in levels if x.chapter == lv.chapter]
    i = chapter.index(lv)
    start = i
    while start > 0 and chapter[start - 1].aim != "hard":
        start -= 1
    end = i
    while end + 1 < len(chapter) and chapter[end + 1].aim != "hard":
        end += 1
    run = [x for x in chapter[start:end + 1] if x.aim == "medium"]
    if len(run) < 2:
        return base
    k = run.index(lv)
    return base + CLIMB - 2 * CLIMB * k / (len(run) - 1)


def play(bot: str, lv, runs: int, jobs: int, seed: int, player: str) -> dict:
    cmd = [bot, "--level", lv.name(), "--levels", os.path.join(ROOT, "levels"), "--runs",
           str(runs), "--jobs", str(jobs), "--seed", str(seed), "--quiet"]
    cmd += ["--player", player] if player not in ("greedy", "random") else ["--policy", player]
    return json.loads(subprocess.run(cmd, check=True, capture_output=True, text=True).stdout)


def limits_of(lv) -> tuple[int, int]:
    if not lv.moves:
        return checks.SECONDS
    low = checks.RELIEF_SCORE_MOVES if lv.aim == "relief" and lv.score_only() else checks.MOVES[0]
    # Timer bombs must be able to go off: the budget stays above their counts.
    low = max([low] + [n + checks.BOMB_MARGIN for _, n in lv.bombs])
    return low, checks.MOVES[1]


def between(history: list[tuple[float, float]], want: float, x: float, rate: float,
            log: bool = False) -> float | None:
    """The knob's value that the two nearest points either side of `want` interpolate to."""
    pts = history + [(x, rate)]
    above = [p for p in pts if p[1] > want]
    below = [p for p in pts if p[1] <= want]
    if not above or not below:
        return None
    a = min(above, key=lambda p: p[1])
    b = max(below, key=lambda p: p[1])
    if a[1] == b[1]:
        return None
    fa, fb = (math.log(a[0]), math.log(b[0])) if log else (a[0], b[0])
    f = fa + (fb - fa) * (a[1] - want) / (a[1] - b[1])
    return math.exp(f) if log else f


STARS_AIM = 0.5 * STARS_TWO + 0.5 * STARS_THREE


def star_score(s: dict, score: int, hist: list) -> int | None:
    """A score goal that brings the stars of the wins toward their aim (STARS_TWO with two or
    more, STARS_THREE with three); interpolated once two goals bracket the aim."""
    wins = s["wins"]
    if wins < 10:
        return None
    st = s["stars"]
    mix = 0.5 * (st["2"] + st["3"]) / wins + 0.5 * st["3"] / wins
    if abs(mix - STARS_AIM) < 0.03:
        return None
    guess = between(hist, STARS_AIM, score, mix, log=True)
    hist.append((score, mix))
    if guess is None:
        guess = score * (1 + 1.2 * (mix - STARS_AIM))
    return max(500, round(guess / 100) * 100)


def score_dial(hist: list, score: int, rate: float, want: float) -> int:
    """The next score goal for a level whose rate the score goal holds: halfway (geometrically)
    between the nearest goals either side of the aim once two bracket it, else a step of at most
    a half up or a third down (the rate falls off steeply once the goal is out of reach)."""
    pts = hist + [(score, rate)]
    hist.append((score, rate))
    easier = [p for p in pts if p[1] > want]
    harder = [p for p in pts if p[1] <= want]
    if easier and harder:
        a = max(easier, key=lambda p: p[0])[0]
        b = min(harder, key=lambda p: p[0])[0]
        guess = math.sqrt(a * b)
    else:
        guess = score * min(1.5, max(0.67, 1 + 1.5 * (rate - want)))
    return max(500, round(guess / 100) * 100)


def step_level(lv, knobs: dict, s: dict, want: float, hist: dict) -> tuple[dict, bool]:
    """The knobs for the next round, and whether the rate is within reach of its aim."""
    rate = s["win_rate"]
    tol = FIRST_LEVELS_TOLERANCE if want == FIRST_LEVELS_AIM else TOLERANCE[lv.aim]
    new = dict(knobs)
    lo, hi = limits_of(lv)
    m = lv.moves or lv.seconds
    unit = 1 if lv.moves else 4
    f = knobs.get("goals", 1.0)
    near = abs(rate - want) <= tol
    if lv.score_only():
        # The score goal is the level's dial.
        if not near:
            new["score"] = score_dial(hist.setdefault("score", []), lv.score, rate, want)
        return new, near
    if not near:
        scalable = make_levels_has_scalable(lv)
        if rate > want:
            by_limit = m > lo or not scalable
        else:
            by_limit = not (scalable and f > 1.0) and m < hi or not scalable
        if by_limit:
            h = hist.setdefault(("limit", f), [])
            guess = between(h, want, m, rate)
            h.append((m, rate))
            if guess is None:
                steps = max(1, min(6, round(abs(rate - want) / 0.06)))
                guess = m - steps * unit if rate > want else m + steps * unit
            limit = int(round(guess))
            if limit == m:
                limit = m - unit if rate > want else m + unit
            new["limit"] = max(lo, min(hi, limit))
        else:
            h = hist.setdefault(("goals", m), [])
            guess = between(h, want, f, rate, log=True)
            h.append((f, rate))
            if guess is None:
                # Far from the aim (every game won or lost) the goals move by a third at once.
                far = rate >= 0.98 or rate <= 0.02
                guess = f * (1 + (1 if far else 0.6) * 2 * (rate - want))
            new["goals"] = round(min(cap_factor(lv, f), max(0.3, guess)), 3)
        if new.get("limit", m) == m and new.get("goals", f) == f:
            # The limit is at its end and the goals cannot move: the score goal is the last dial.
            new["score"] = score_dial(hist.setdefault("score", []), lv.score, rate, want)
            return new, False
    if near or abs(rate - want) <= 2 * tol:
        score = star_score(s, lv.score, hist.setdefault("stars", []))
        stuck = m <= lo and (not make_levels_has_scalable(lv) or f >= cap_factor(lv, f) - 1e-6)
        if score is not None and stuck and score < lv.score:
            score = None  # the score goal holds this level's rate: the stars do not lower it
        if score is not None:
            new["score"] = score
    return new, near and new.get("score") == knobs.get("score", lv.score)


def make_levels_has_scalable(lv) -> bool:
    return any(lv.goals.get(k) for k in make_levels.SCALED_GOALS)


def cap_factor(lv, f: float) -> float:
    """The largest goal factor that keeps every scaled goal within what a player counts."""
    caps = []
    for key in make_levels.SCALED_GOALS:
        n = lv.goals.get(key)
        if n:
            cap = make_levels.GOAL_CAPS.get(key, checks.MAX_COLOUR_GOAL)
            caps.append(f * cap / n)
    return min(caps) if caps else f


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bot", required=True)
    ap.add_argument("--levels", nargs="*", default=[], help="C-L names; default all")
    ap.add_argument("--rounds", type=int, default=8)
    ap.add_argument("--runs", type=int, default=400)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--first-seed", type=int, default=FIRST_SEED,
                    help=f"seed of the first round ({FIRST_SEED} or above: never the report's)")
    ap.add_argument("--player", default="regular", help="the bot's player the aims are set on")
    args = ap.parse_args()
    if args.first_seed < FIRST_SEED:
        ap.error(f"--first-seed must be {FIRST_SEED} or above: seeds below are the report's")
    tuned = make_levels.load_tuned()
    pending = set(args.levels) if args.levels else None
    hist: dict[str, dict] = {}
    for rnd in range(args.rounds):
        subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True,
                       capture_output=True)
        fresh = importlib.reload(designs)
        levels = copy.deepcopy(fresh.LEVELS)
        make_levels.apply_limits(levels, tuned)
        todo = [lv for lv in levels if not lv.fixed and (pending is None or lv.name() in pending)]
        changed = set()
        for lv in todo:
            want = aim_for(levels, lv)
            s = play(args.bot, lv, args.runs, args.jobs, args.first_seed + rnd, args.player)
            knobs = tuned.get(lv.name(), {})
            new, done = step_level(lv, knobs, s, want, hist.setdefault(lv.name(), {}))
            st = s["stars"]
            print(f"round {rnd} {lv.name():5} {lv.aim:6} {lv.limit_text():9} "
                  f"x{knobs.get('goals', 1)} score {lv.score} aim {want:.2f} win "
                  f"{s['win_rate']:.2f} stars {st['1']}/{st['2']}/{st['3']} stalled "
                  f"{s['stalled_turns']} {'ok' if done else '->'} {new}", flush=True)
            if new != knobs:
                tuned[lv.name()] = new
            if not done:
                changed.add(lv.name())
        with open(LIMITS, "w") as f:
            json.dump(dict(sorted(tuned.items(),
                                  key=lambda kv: [int(x) for x in kv[0].split("-")])), f,
                      indent=1)
            f.write("\n")
        print(f"round {rnd}: {len(changed)} levels still moving", flush=True)
        pending = changed
        if not changed:
            break
    subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py")], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
