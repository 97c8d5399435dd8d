#!/usr/bin/python3
"""One level's win rates for every player model, each with its 95 % interval: a designer's quick
answer on a changed level file, on the balance report's games (seed 1), in seconds.

    scripts/level-rates.py LEVEL.txt [--level C-L] [--runs N] [--others M] [--jobs J]

The level's number comes from a path .../dataC/dataL.txt, or from --level. docs/balance/README.md
tells the players, the intervals and the bands.
"""

import argparse
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import balance  # noqa: E402
import balance_sweep  # noqa: E402


def parse_args(argv):
    p = argparse.ArgumentParser(description="One level's win rates for every player model")
    p.add_argument("file", help="the level file")
    p.add_argument("--level", default="", help="its chapter and level, C-L (else from the path)")
    p.add_argument("--build", default=os.path.join(balance.ROOT, "build"),
                   help="build folder holding orchardale-bot")
    p.add_argument("--plan", default=os.path.join(balance.ROOT, "docs", "levels.md"),
                   help="the plan table, for the band of the level's aim")
    p.add_argument("--runs", type=int, default=200, help="games of the regular player")
    p.add_argument("--others", type=int, default=100, help="games of each other player")
    p.add_argument("--seed", type=int, default=1, help="seed of the games (the report's: 1)")
    p.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)),
                   help="bot runs at a time (default: the cores this may use)")
    return p.parse_args(argv)


class Quiet:
    def step(self, label):
        pass

    def skip(self, n):
        pass


def main(argv):
    args = parse_args(argv)
    level = args.level
    if not level:
        m = re.search(r"data([1-9]\d*)[/\\]data([1-9]\d*)\.txt$", os.path.abspath(args.file))
        if not m:
            sys.exit(f"{args.file}: not at dataC/dataL.txt; say which level it is with --level C-L")
        level = f"{m.group(1)}-{m.group(2)}"
    if not re.fullmatch(r"[1-9]\d*-[1-9]\d*", level):
        sys.exit(f"--level {level}: not a level C-L")
    if not os.path.isfile(args.file):
        sys.exit(f"{args.file}: no such level file")
    bot = os.path.join(os.path.abspath(args.build), "orchardale-bot")
    if not os.access(bot, os.X_OK):
        sys.exit(f"{bot}: not built (cmake --build build)")
    for name, n in (("--runs", args.runs), ("--others", args.others)):
        if not 1 <= n <= 100000:
            sys.exit(f"{name} {n}: from 1 to 100000 games")
    plan = {}
    if os.path.exists(args.plan):
        plan = balance.read_plan(args.plan)
    aim = plan.get(level, {}).get("aim", "")

    runs = [(level, p, args.runs if p == balance.AIM_PLAYER else args.others)
            for p in ("skilled", "regular", "new", "greedy")]  # the slowest first
    with tempfile.TemporaryDirectory(prefix="level-rates-") as tmp:
        c, l = level.split("-")
        os.makedirs(os.path.join(tmp, f"data{c}"))
        shutil.copy(args.file, os.path.join(tmp, f"data{c}", f"data{l}.txt"))
        runner = balance_sweep.ThreadRunner(args.jobs)
        try:
            summaries, _ = balance_sweep.sweep(runner, Quiet(), bot, bot, tmp, tmp, args.seed,
                                               runs, lambda _: [], full=True)
        finally:
            runner.close()

    band = balance.band_of(level, aim)
    print(f"{level} ({args.file}), seed {args.seed}; aim {aim or 'not in the plan'}, "
          f"band of the regular player {100 * band[0]:.0f}-{100 * band[1]:.0f} %")
    print(f"{'player':<8} {'games':>5}  {'win rate [95 % interval]':<25} {'left at a win':<14} "
          "stars 1/2/3")
    for p in balance.PLAYERS:
        s = summaries[(level, p)]
        left = s["left_at_win"]
        stars = s["stars"]
        print(f"{p:<8} {s['runs']:>5}  {balance.with_interval(s) + ' %':<25} "
              f"{left['mean']:.1f} ({left['median']:g}){'':<4} "
              f"{stars['1']}/{stars['2']}/{stars['3']}")
    reg = summaries[(level, balance.AIM_PLAYER)]
    ok = balance.inside(reg, band)
    print(f"in band: {'yes' if ok else 'no'} (the regular player's interval "
          f"{'lies' if ok else 'does not lie'} inside {100 * band[0]:.0f}-{100 * band[1]:.0f} %)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
