#!/usr/bin/python3
"""The balance report: plays every level with the bot's players (greedy, new, regular, skilled)
on seeds tuning never plays, gives each win rate with its 95 % interval, checks the levels
against the difficulty each aims at (aims are set on the regular player), adds the design
statistics of the level files, and writes docs/balance/ (report.md, one picture per chapter,
results.jsonl).

    scripts/balance.py [--jobs J] [--runs N] [--others M] [--only 2-5,2-6] [--from FILE] [--list]
                       [--strict] [--full] [--scheduler tcp://HOST:PORT | --local-cluster N]

docs/balance/README.md tells the seeds, the plan format, the bands and checks, when a level's
games stop early (unless --full), and how to spread the runs over several machines.

Sections: arguments; the plan; the level files; running the bot; intervals and bands; checks;
the report; pictures.
"""

import argparse
import json
import math
import os
import re
import resource
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance_design  # noqa: E402
import balance_sweep  # noqa: E402

PLAYERS = ("greedy", "new", "regular", "skilled")
AIM_PLAYER = "regular"  # the player the aims are set on
NEW_PLAYER = "new"      # chapter 1's first ten levels hold 90 % for it too

# Win-rate bands (fractions) of the regular player by the difficulty a level aims at.
BANDS = {
    "easy": (0.60, 1.00),
    "relief": (0.60, 1.00),
    "medium": (0.30, 0.90),
    "hard": (0.15, 0.50),
}
WINNABLE = 0.05      # every level: the regular player wins at least this share
FIRST_TEN = 0.90     # chapter 1 levels 1-10, for the regular and the new player
HARD_SHARE = (0.15, 0.30)  # share of hard levels among levels 10-48 of a chapter
EDGE = 12            # levels at each end of a chapter compared by the sawtooth check
STARS_TWO = (0.35, 0.65)    # share of the regular's wins with two stars or more ...
STARS_THREE = (0.15, 0.35)  # ... and with three, over all levels
Z95 = 1.959964       # the normal quantile of a two-sided 95 % interval

# --- arguments


def parse_args(argv):
    p = argparse.ArgumentParser(description="Balance report: bot runs over every level")
    p.add_argument("--build", default=os.path.join(ROOT, "build"),
                   help="build folder holding orchardale-bot and orchardale-level")
    p.add_argument("--levels", default=os.path.join(ROOT, "levels"), help="level files")
    p.add_argument("--plan", default=os.path.join(ROOT, "docs", "levels.md"),
                   help="markdown file holding the plan table")
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"), help="report folder")
    p.add_argument("--runs", type=int, default=200,
                   help="games per level for the regular player, whose rates the aims are on")
    p.add_argument("--others", type=int, default=100,
                   help="games per level for each of the other players")
    p.add_argument("--seed", type=int, default=1,
                   help="seed of every bot run (the report's games; tuning plays 10 and up)")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="bot runs at a time")
    p.add_argument("--only", default="",
                   help="comma-separated levels (C-L) to play again; the others keep the "
                        "results already in the report folder")
    p.add_argument("--from", dest="from_files", action="append", default=[],
                   help="bot summaries (one JSON object a line) to use instead of playing")
    p.add_argument("--list", action="store_true",
                   help="print 'C-L PLAYER RUNS' for every run to make, and stop")
    p.add_argument("--strict", action="store_true", help="exit 1 when a check fails")
    p.add_argument("--full", action="store_true",
                   help="play every level's games (no early stop once its verdict is clear)")
    where = p.add_mutually_exclusive_group()
    where.add_argument("--scheduler", default="",
                       help="address of a Dask scheduler (tcp://HOST:PORT) whose workers play")
    where.add_argument("--local-cluster", type=int, default=0, metavar="N",
                       help="play on N Dask workers started here on 127.0.0.1")
    p.add_argument("--worker-bot", default="",
                   help="the bot on the Dask workers' machines (the --build one's path)")
    p.add_argument("--worker-levels", default="",
                   help="the level files on the Dask workers' machines (the --levels path)")
    return p.parse_args(argv)


# --- the plan


def read_plan(path):
    """{level: row} from the plan table between <!-- plan --> and <!-- end of plan -->."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        sys.exit(f"{path}: cannot read the plan: {e.strerror}")
    start, end = text.find("<!-- plan -->"), text.find("<!-- end of plan -->")
    if start < 0 or end < start:
        sys.exit(f"{path}: no plan table (between <!-- plan --> and <!-- end of plan -->)")
    first_line = text.count("\n", 0, start) + 1
    header, plan = None, {}
    for n, line in enumerate(text[start:end].splitlines(), first_line):
        line = line.strip()
        if not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip("|").split("|")]
        if header is None:
            header = [c.lower() for c in cells]
            for need in ("level", "aim"):
                if need not in header:
                    sys.exit(f"{path}:{n}: the plan table has no '{need}' column")
            continue
        if set("".join(cells)) <= set("-: "):
            continue
        row = dict(zip(header, cells))
        if not re.fullmatch(r"[1-9]\d*-[1-9]\d*", row.get("level", "")):
            sys.exit(f"{path}:{n}: '{row.get('level', '')}' is not a level C-L")
        aim = row.get("aim", "").lower()
        if aim not in BANDS:
            sys.exit(f"{path}:{n}: aim '{aim}' is not one of {', '.join(BANDS)}")
        row["aim"] = aim
        plan[row["level"]] = row
    return plan


# --- the level files


def level_key(name):
    c, l = name.split("-")
    return int(c), int(l)


def find_levels(folder):
    found = []
    for entry in os.listdir(folder) if os.path.isdir(folder) else []:
        m = re.fullmatch(r"data([1-9]\d*)", entry)
        if not m:
            continue
        for f in os.listdir(os.path.join(folder, entry)):
            n = re.fullmatch(r"data([1-9]\d*)\.txt", f)
            if n:
                found.append(f"{m.group(1)}-{n.group(1)}")
    return sorted(found, key=level_key)


def level_path(folder, level):
    c, l = level_key(level)
    return os.path.join(folder, f"data{c}", f"data{l}.txt")


def dump_level(build, folder, level):
    """The level file as the game reads it (orchardale-level dump)."""
    path = level_path(folder, level)
    out = subprocess.run([os.path.join(build, "orchardale-level"), "dump", path],
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"{path}: {out.stderr.strip() or 'cannot be read'}")
    return json.loads(out.stdout)


def describe_level(d):
    """Limit, colours and goals of a dumped level file."""
    hidden = set(d["invisible"])
    goals = []
    for i, colour in enumerate(("red", "yellow", "blue", "green")):
        if d[f"num_target_candy{i}"] > 0:
            goals.append(f"{colour} {d[f'num_target_candy{i}']}")
    bricks = len({k for k in d["list_brick1"] + d["list_brick2"] if k not in hidden})
    if bricks:
        goals.append(f"bricks {bricks}")
    if d["num_target_cream"] > 0:
        goals.append(f"cream {d['num_target_cream']}")
    for i in (0, 1):
        if d[f"num_target_fruit{i}"] > 0:
            goals.append(f"fruit{i} {d[f'num_target_fruit{i}']}")
    if d["num_target_king"] > 0:
        goals.append(f"king {d['num_target_king']}")
    limit = f"{d['num_usr_movetime']} " + ("moves" if d["flag_mode_move"] else "s")
    if not goals:
        goals.append(f"score {d['num_target_score']}" if d["num_target_score"] > 0 else "score")
    return {"limit": limit, "colours": d["XX_SIZE"], "goals": ", ".join(goals)}


# --- running the bot


def runs_of(args, player):
    return args.runs if player == AIM_PLAYER else args.others


def bot_command(args, level, player):
    return [os.path.join(args.build, "orchardale-bot"), "--quiet", "--level", level,
            "--levels", args.levels, "--runs", str(runs_of(args, player)), "--seed",
            str(args.seed), "--player", player]


class Progress:
    """A progress line on standard error: done/total, the last run, time spent and left."""

    def __init__(self, total):
        self.total, self.done, self.start = total, 0, time.monotonic()
        self.every = max(1, min(20, total // 10))  # lines when standard error is not a terminal
        self.lock = threading.Lock()
        self.tty = sys.stderr.isatty()

    def step(self, label):
        with self.lock:
            self.done += 1
            spent = time.monotonic() - self.start
            left = spent / self.done * (self.total - self.done)
            width = 30
            fill = self.done * width // max(1, self.total)
            bar = ("=" * fill + (">" if fill < width else "")).ljust(width)
            line = (f"{self.done:4d}/{self.total} [{bar}] {label:<12} "
                    f"{spent:5.0f} s spent, about {left:4.0f} s left")
            if self.tty:
                sys.stderr.write("\r" + line + ("\n" if self.done == self.total else ""))
            elif self.done == self.total or self.done % self.every == 0:
                sys.stderr.write(line + "\n")
            sys.stderr.flush()

    def skip(self, n):
        """n runs fewer to make (a level stopped early)."""
        with self.lock:
            self.total -= n


def verdict_players(plan):
    """For a level: the players whose rates its verdict rests on, with their bands."""
    def of(level):
        out = [(AIM_PLAYER, band_of(level, plan.get(level, {}).get("aim", "")))]
        if first_ten(level):
            out.append((NEW_PLAYER, (FIRST_TEN, 1.0)))
        return out
    return of


def play_sweep(args, runs, plan):
    """Bot summaries of the (level, player) runs, their games in ranges on local threads or
    Dask workers, and the levels stopped early {level: rounds played}."""
    bot = os.path.join(args.build, "orchardale-bot")
    cluster = bool(args.scheduler or args.local_cluster)
    weight = {"skilled": 0, "regular": 1}
    order = sorted(runs, key=lambda r: (weight.get(r[1], 2), -level_key(r[0])[0]))
    planned = [(l, p, runs_of(args, p)) for l, p in order]
    whole = args.full and not cluster  # the local full report: one bot run a level and player
    if cluster:
        runner = balance_sweep.DaskRunner(args.scheduler, args.local_cluster)
    else:
        runner = balance_sweep.ThreadRunner(args.jobs)
    progress = Progress(balance_sweep.task_count(planned, whole))
    try:
        summaries, stopped = balance_sweep.sweep(
            runner, progress, bot, args.worker_bot or bot, args.levels,
            args.worker_levels or args.levels, args.seed, planned, verdict_players(plan),
            args.full, whole)
    finally:
        runner.close()
    return summaries, stopped, runner.where


def read_summaries(paths):
    out = []
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except OSError as e:
            sys.exit(f"{path}: {e.strerror}")
        for n, line in enumerate(lines, 1):
            if not line.strip():
                continue
            try:
                j = json.loads(line)
                j["level"], j["policy"], j["wins"], j["runs"]
            except (ValueError, KeyError, TypeError):
                sys.exit(f"{path}:{n}: not a bot summary")
            out.append(j)
    return out


# --- intervals and bands


def wilson(wins, runs, z=Z95):
    """The 95 % Wilson score interval (low, high) of a share of wins; (0, 1) for no games."""
    if runs <= 0:
        return 0.0, 1.0
    p = wins / runs
    z2 = z * z
    centre = (p + z2 / (2 * runs)) / (1 + z2 / runs)
    half = z * math.sqrt(p * (1 - p) / runs + z2 / (4 * runs * runs)) / (1 + z2 / runs)
    return max(0.0, centre - half), min(1.0, centre + half)


def interval(summary):
    return wilson(summary["wins"], summary["runs"])


def rate(summary):
    return summary["wins"] / summary["runs"] if summary["runs"] else 0.0


def inside(summary, band):
    """The interval of the summary's win rate lies inside the band (low, high)."""
    lo, hi = interval(summary)
    return band[0] - 1e-9 <= lo and hi <= band[1] + 1e-9


def first_ten(level):
    c, l = level_key(level)
    return c == 1 and l <= 10


def band_of(level, aim):
    """(low, high) win rate of the regular player the level must hold."""
    low, high = BANDS.get(aim, (0.0, 1.0))
    low = max(low, WINNABLE)
    if first_ten(level):  # at least 90 %, whatever the aim
        low, high = max(low, FIRST_TEN), 1.0
    return low, high


def mean(values):
    return sum(values) / len(values) if values else 0.0


# --- checks


def runs_of_medium(ls, aims):
    """The runs of medium levels between hard levels: lists of indices into ls."""
    out, run = [], []
    for i, a in enumerate(aims):
        if a == "hard":
            if len(run) >= 2:
                out.append(run)
            run = []
        elif a == "medium":
            run.append(i)
    return out


def check(levels, plan, by_player):
    """(per-level verdicts, list of (check, passed, detail)). by_player: {player: {level:
    summary}}, with the regular player's at least; a verdict is (in band, low, high)."""
    reg = by_player[AIM_PLAYER]
    new = by_player.get(NEW_PLAYER, {})
    aim_of = {l: plan.get(l, {}).get("aim", "") for l in levels}
    verdict, results = {}, []
    for level in levels:
        low, high = band_of(level, aim_of[level])
        verdict[level] = (inside(reg[level], (low, high)), low, high)

    def add(name, failures):
        results.append((name, not failures, ", ".join(failures) if failures else "all hold"))

    def shown(l, s):
        lo, hi = interval(s)
        return f"{l} ({100 * rate(s):.0f} [{100 * lo:.0f}-{100 * hi:.0f}])"

    add("the regular player wins every level in at least 5 % (interval)",
        [shown(l, reg[l]) for l in levels if not inside(reg[l], (WINNABLE, 1.0))])
    add("chapter 1 levels 1-10 at least 90 % for the regular player (interval)",
        [shown(l, reg[l]) for l in levels if first_ten(l) and not inside(reg[l], (FIRST_TEN, 1))])
    if new:
        add("chapter 1 levels 1-10 at least 90 % for the new player (interval)",
            [shown(l, new[l]) for l in levels
             if first_ten(l) and l in new and not inside(new[l], (FIRST_TEN, 1.0))])
    add("every level's interval inside the band of its aim",
        [shown(l, reg[l]) for l in levels if not verdict[l][0]])
    add("hard levels between 15 % and 50 % (interval)",
        [shown(l, reg[l]) for l in levels if aim_of[l] == "hard"
         and not inside(reg[l], BANDS["hard"])])
    timed = [l for l in levels if reg[l].get("limit") == "seconds"]
    add(f"timed levels in band with the regular player's thinking time ({len(timed)} levels)",
        [shown(l, reg[l]) for l in timed if not verdict[l][0]])
    add("no plan row missing", [l for l in levels if l not in plan])

    chapters = sorted({level_key(l)[0] for l in levels})
    two_hard, sawtooth_low, chapter_end, share, climb = [], [], [], [], []
    last_means, aim_means = {}, {}
    for c in chapters:
        ls = [l for l in levels if level_key(l)[0] == c]
        aims = [aim_of[l] for l in ls]
        rates = [rate(reg[l]) for l in ls]
        for a in BANDS:
            rs = [r for r, x in zip(rates, aims) if x == a]
            if rs:
                aim_means.setdefault(a, {})[c] = mean(rs)
        for i in range(1, len(ls)):
            if aims[i] == "hard" and aims[i - 1] == "hard":
                two_hard.append(f"{ls[i - 1]} and {ls[i]}")
        for i, l in enumerate(ls):
            if aims[i] != "hard":
                continue
            if i > 0 and rates[i] >= rates[i - 1]:
                sawtooth_low.append(f"{l} (not below {ls[i - 1]})")
            if i + 1 < len(ls) and rates[i] >= rates[i + 1]:
                sawtooth_low.append(f"{l} (not below {ls[i + 1]})")
        for run in runs_of_medium(ls, aims):
            if rates[run[-1]] >= rates[run[0]]:
                climb.append(f"{ls[run[0]]} to {ls[run[-1]]}")
        if len(ls) >= 2 * EDGE:
            first, last = mean(rates[:EDGE]), mean(rates[-EDGE:])
            last_means[c] = last
            if last >= first:
                chapter_end.append(f"chapter {c} ({100 * first:.0f} % -> {100 * last:.0f} %)")
        later = [a for l, a in zip(ls, aims) if level_key(l)[1] >= 10]
        if later:
            s = sum(a == "hard" for a in later) / len(later)
            if not HARD_SHARE[0] <= s <= HARD_SHARE[1]:
                share.append(f"chapter {c} ({100 * s:.0f} %)")
    add("no two hard levels in a row", two_hard)
    add("sawtooth: each hard level wins less often than the level before and after it",
        sawtooth_low)
    add("the medium levels between two hard levels climb toward the next hard one (the last "
        "wins less often than the first)", climb)
    add(f"sawtooth: each chapter's last {EDGE} levels win less often than its first {EDGE}",
        chapter_end)
    if len(chapters) > 1:
        rising = []
        for a, means in aim_means.items():
            cs = sorted(means)
            for c0, c1 in zip(cs, cs[1:]):
                if means[c1] >= means[c0]:
                    rising.append(f"{a}: chapter {c1} ({100 * means[c1]:.0f} %) not below "
                                  f"chapter {c0} ({100 * means[c0]:.0f} %)")
        add("each aim's mean win rate falls from chapter to chapter", rising)
    add("from level 10 on, 15-30 % of a chapter's levels are hard", share)
    if 4 in last_means and len(last_means) > 1:
        hardest = min(last_means, key=last_means.get)
        add(f"chapter 4's last {EDGE} levels are the hardest of the game",
            [] if hardest == 4 else [f"chapter {hardest} ends harder"])
    wins = sum(reg[l]["wins"] for l in levels)
    two = sum(int(reg[l]["stars"]["2"]) + int(reg[l]["stars"]["3"]) for l in levels)
    three = sum(int(reg[l]["stars"]["3"]) for l in levels)
    if wins:
        s2, s3 = two / wins, three / wins
        add(f"stars mean skill: of the regular's wins, about half earn 2 stars or more "
            f"({100 * s2:.0f} %) and about a quarter 3 ({100 * s3:.0f} %)",
            ([] if STARS_TWO[0] <= s2 <= STARS_TWO[1] else [f"2 stars or more: {100 * s2:.0f} %"])
            + ([] if STARS_THREE[0] <= s3 <= STARS_THREE[1] else [f"3 stars: {100 * s3:.0f} %"]))
    return verdict, results


# --- the report


def pct(v):
    return f"{100 * v:.0f}"


def with_interval(summary):
    lo, hi = interval(summary)
    return f"{pct(rate(summary))} [{pct(lo)}-{pct(hi)}]"


def aim_table(levels, plan, by_player, players):
    """Mean win rate of each aim by chapter, for each player."""
    chapters = sorted({level_key(l)[0] for l in levels})
    lines = ["| Aim | Player | " + " | ".join(f"Chapter {c}" for c in chapters) + " |",
             "|---|---|" + "---|" * len(chapters)]
    for aim in BANDS:
        for p in players:
            cells = []
            for c in chapters:
                rs = [rate(by_player[p][l]) for l in levels
                      if level_key(l)[0] == c and plan.get(l, {}).get("aim") == aim]
                cells.append(pct(mean(rs)) if rs else "-")
            if any(x != "-" for x in cells):
                lines.append(f"| {aim} | {p} | " + " | ".join(cells) + " |")
    return lines


def write_report(args, levels, plan, described, by_player, players, verdict, results,
                 design_lines, design_results, cost):
    reg = by_player[AIM_PLAYER]
    games = {p: max(by_player[p][l]["runs"] for l in levels) for p in players}
    seeds = sorted({by_player[p][l].get("seed", args.seed) for p in players for l in levels})
    lines = [
        "# Balance report",
        "",
        "Written by `scripts/balance.py` (see [README.md](README.md)) from games that tuning "
        f"never played: seed {', '.join(map(str, seeds))} (tuning plays seeds 10 and up). Games "
        "per level: " + ", ".join(f"{games[p]} {p}" for p in players) + ". The players are the "
        "bot's models ([docs/bot.md](../bot.md)): greedy never thinks and never uses a booster; "
        "new, regular and skilled think before each swap (the clock of timed levels runs) and "
        "spend the boosters they hold; the new player begins every game with a fresh store's "
        "two of each, which a real player has only on the first levels, so beyond chapter 1's "
        "first ten its rates are an upper bound. Win rates in %, each with its 95 % interval "
        "(Wilson) in "
        "brackets. The aims are set on the **regular** player: a level is in band when the "
        "interval of its regular win rate lies inside the band of its aim. *Left* is the mean "
        "(median) of the moves or seconds left at a regular win; stars are the regular's.",
        "",
    ]
    if cost:
        lines += [cost, ""]
    lines += ["## Checks", "", "| Check | Holds | |", "|---|---|---|"]
    for name, ok, detail in results + design_results:
        lines.append(f"| {name} | {'yes' if ok else '**no**'} | {detail} |")
    stalled = sum(by_player[p][l]["stalled_turns"] for p in players for l in levels)
    lines += ["", f"Stalled turns in all runs: {stalled}.", "",
              "## The curve: mean win rate of each aim by chapter", ""]
    lines += aim_table(levels, plan, by_player, players) + [""]
    lines += ["## Design statistics", "",
              "From the level files alone (`orchardale-level dump`).", ""] + design_lines
    for c in sorted({level_key(l)[0] for l in levels}):
        head = " | ".join(p.capitalize() for p in players)
        lines += [f"## Chapter {c}", "", f"![chapter {c}](chapter-{c}.png)", "",
                  f"| Level | Aim | Limit | Colours | Goals | {head} | Left | Stars 1/2/3 "
                  "| Band | Hits |",
                  "|---|---|---|---|---|" + "---|" * len(players) + "---|---|---|---|"]
        for l in [l for l in levels if level_key(l)[0] == c]:
            d, r = described[l], reg[l]
            ok, low, high = verdict[l]
            left, stars = r["left_at_win"], r["stars"]
            cells = " | ".join(
                (f"**{with_interval(by_player[p][l])}**" if p == AIM_PLAYER
                 else with_interval(by_player[p][l])) for p in players)
            lines.append(
                f"| {l} | {plan.get(l, {}).get('aim', '?')} | {d['limit']} | {d['colours']} | "
                f"{d['goals']} | {cells} | {left['mean']:.1f} ({left['median']:g}) | "
                f"{stars['1']}/{stars['2']}/{stars['3']} | {pct(low)}-{pct(high)} | "
                f"{'yes' if ok else '**no**'} |")
        lines.append("")
    with open(os.path.join(args.out, "report.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


# --- pictures


def draw_chapters(args, levels, plan, by_player, players):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.patches import Patch, Rectangle

    colours = {"easy": "#9fd89f", "relief": "#a8d8f0", "medium": "#f3d98b", "hard": "#f2a09a"}
    style = {"greedy": ("s--", "#999999"), "new": ("^:", "#3f9f5f"),
             "regular": ("o-", "#2b5fa8"), "skilled": ("D-.", "#8a3fa0")}
    for c in sorted({level_key(l)[0] for l in levels}):
        ls = [l for l in levels if level_key(l)[0] == c]
        xs = [level_key(l)[1] for l in ls]
        fig, ax = plt.subplots(figsize=(12, 5), dpi=100)
        for x, l in zip(xs, ls):
            aim = plan.get(l, {}).get("aim", "")
            low, high = band_of(l, aim)
            ax.add_patch(Rectangle((x - 0.45, 100 * low), 0.9, 100 * (high - low),
                                   color=colours.get(aim, "#dddddd"), alpha=0.55, lw=0))
        for p in players:
            marker, colour = style.get(p, ("o-", "#444444"))
            ys = [100 * rate(by_player[p][l]) for l in ls]
            if p == AIM_PLAYER:
                ivs = [interval(by_player[p][l]) for l in ls]
                err = [[max(0.0, y - 100 * lo) for y, (lo, _) in zip(ys, ivs)],
                       [max(0.0, 100 * hi - y) for y, (_, hi) in zip(ys, ivs)]]
                ax.errorbar(xs, ys, yerr=err, fmt=marker, color=colour, ms=4, lw=1.6,
                            capsize=2, elinewidth=1, label=f"{p} (95 % interval)", zorder=4)
            else:
                ax.plot(xs, ys, marker, color=colour, ms=3, lw=1, alpha=0.85, label=p)
        hard = [(x, l) for x, l in zip(xs, ls) if plan.get(l, {}).get("aim") == "hard"]
        ax.plot([x for x, _ in hard], [100 * rate(by_player[AIM_PLAYER][l]) for _, l in hard],
                "v", color="#b03030", ms=7, label="hard level", zorder=5)
        ax.axhline(100 * WINNABLE, color="#b03030", lw=0.8, ls=":")
        ax.set_xlim(0.3, max(xs + [48]) + 0.7)
        ax.set_ylim(0, 102)
        ax.set_xticks(range(1, max(xs + [48]) + 1, 1 if len(xs) <= 24 else 2))
        ax.set_xlabel(f"chapter {c}, level")
        ax.set_ylabel("win rate, %")
        ax.set_title(f"Chapter {c}: win rate by level and player, bands of the aims "
                     "(on the regular player)")
        handles, _ = ax.get_legend_handles_labels()
        handles += [Patch(color=colours[a], alpha=0.55, label=f"{a} band") for a in colours]
        ax.legend(handles=handles, loc="upper center", bbox_to_anchor=(0.5, -0.12), ncol=5,
                  fontsize=8, frameon=False)
        ax.grid(axis="y", alpha=0.3)
        fig.tight_layout()
        fig.savefig(os.path.join(args.out, f"chapter-{c}.png"))
        plt.close(fig)


def stopped_line(args, levels, stopped):
    """Which levels stopped early, and after how many of the regular player's games."""
    ls = [l for l in levels if l in stopped]
    rounds = balance_sweep.ROUNDS
    shown = [f"{l} ({balance_sweep.round_range(args.runs, stopped[l] - 1)[1]})" for l in ls]
    return (f"Stopped early, their verdict clear (without `--full`; see "
            f"[README.md](README.md#stopping-early)): {len(ls)} of {len(levels)} levels, with the "
            f"regular player's games played in brackets (of {args.runs}; the other players' in "
            f"step, in {rounds} rounds): " + ", ".join(shown) + ". Their bands are decided; "
            "the checks on rates (sawtooth, curve, stars) rest on fewer games: `--full` for "
            "those.")


def main(argv):
    args = parse_args(argv)
    if args.local_cluster < 0:
        sys.exit(f"--local-cluster {args.local_cluster}: a number of workers, 1 or more")
    # Absolute, as Dask workers run elsewhere (and the script may be run from anywhere).
    args.build, args.levels = os.path.abspath(args.build), os.path.abspath(args.levels)
    levels = find_levels(args.levels)
    if not levels:
        sys.exit(f"{args.levels}: no level files (dataC/dataL.txt)")
    if args.list:
        for level in levels:
            for player in PLAYERS:
                print(level, player, runs_of(args, player))
        return 0
    for tool in ("orchardale-bot", "orchardale-level"):
        if not os.access(os.path.join(args.build, tool), os.X_OK):
            sys.exit(f"{args.build}/{tool}: not built (cmake --build build)")
    plan = read_plan(args.plan)
    os.makedirs(args.out, exist_ok=True)
    results_path = os.path.join(args.out, "results.jsonl")

    summaries, cost, stopped = {}, "", {}
    if args.from_files:
        for s in read_summaries(args.from_files):
            summaries[(s["level"], s["policy"])] = s
    else:
        wanted = [(l, p) for l in levels for p in PLAYERS]
        if args.only:
            only = {x.strip() for x in args.only.split(",") if x.strip()}
            unknown = sorted(only - set(levels), key=level_key)
            if unknown:
                sys.exit(f"--only: no level file for {', '.join(unknown)}")
            if os.path.exists(results_path):
                for s in read_summaries([results_path]):
                    if s["level"] not in only:
                        summaries[(s["level"], s["policy"])] = s
            wanted = [(l, p) for (l, p) in wanted if l in only]
        start = time.monotonic()
        new, stopped, where = play_sweep(args, wanted, plan)
        summaries.update(new)
        used = resource.getrusage(resource.RUSAGE_CHILDREN)
        if not args.only:
            games = sum(new[(l, p)]["runs"] for l, p in wanted)
            cpu = "" if args.scheduler or args.local_cluster else (
                f" and {used.ru_utime + used.ru_stime:.0f} s of CPU time")
            cost = (f"This run: {len(wanted)} bot runs, {games} games, "
                    f"{time.monotonic() - start:.0f} s of wall-clock time{cpu} {where} "
                    f"(what the whole report costs on two cores: "
                    f"[README.md](README.md#how-long-it-takes)).")
    players = [p for p in PLAYERS if all((l, p) in summaries for l in levels)]
    if AIM_PLAYER not in players:
        missing = [f"{l} {AIM_PLAYER}" for l in levels if (l, AIM_PLAYER) not in summaries]
        sys.exit(f"balance: no results for {', '.join(missing[:8])}"
                 f"{' ...' if len(missing) > 8 else ''}")

    by_player = {p: {l: summaries[(l, p)] for l in levels} for p in players}
    dumps = {l: dump_level(args.build, args.levels, l) for l in levels}
    texts = {}
    for l in levels:
        with open(level_path(args.levels, l), "rb") as f:
            texts[l] = f.read()
    described = {l: describe_level(dumps[l]) for l in levels}
    verdict, results = check(levels, plan, by_player)
    design_lines, design_results = balance_design.statistics(levels, dumps, texts, plan)
    with open(results_path, "w", encoding="utf-8") as f:
        for l in levels:
            for p in players:
                f.write(json.dumps(summaries[(l, p)]) + "\n")
    if stopped:
        cost = (cost + "\n\n" if cost else "") + stopped_line(args, levels, stopped)
    write_report(args, levels, plan, described, by_player, players, verdict, results,
                 design_lines, design_results, cost)
    draw_chapters(args, levels, plan, by_player, players)

    misses = [l for l in levels if not verdict[l][0]]
    failed = [name for name, ok, _ in results + design_results if not ok]
    print(f"balance: {len(levels)} levels, {len(levels) - len(misses)} in their band; "
          f"checks failing: {len(failed)}", file=sys.stderr)
    for name, ok, detail in results + design_results:
        if not ok:
            print(f"  {name}: {detail}", file=sys.stderr)
    print(f"balance: wrote {os.path.relpath(args.out)}/report.md, chapter-*.png, results.jsonl",
          file=sys.stderr)
    return 1 if args.strict and failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
