#!/usr/bin/python3
"""The balance report: plays every level with the bot (greedy and random), checks the win rates
against the difficulty each level aims at, and writes docs/balance/ (report.md, one win-rate
picture per chapter, results.jsonl).

    scripts/balance.py [--jobs J] [--runs N] [--only 2-5,2-6] [--from FILE] [--list] [--strict]

docs/balance/README.md tells the plan format, the bands and checks, and how to spread the runs
over several machines.

Sections: arguments; the plan; the level files; running the bot; checks; the report; pictures.
"""

import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
POLICIES = ("greedy", "random")

# Greedy win-rate bands (fractions) by the difficulty a level aims at.
BANDS = {
    "easy": (0.60, 1.00),
    "relief": (0.60, 1.00),
    "medium": (0.30, 0.90),
    "hard": (0.15, 0.50),
}
WINNABLE = 0.05      # every level: greedy wins at least this share
FIRST_TEN = 0.90     # chapter 1 levels 1-10
HARD_SHARE = (0.15, 0.30)  # share of hard levels among levels 10-48 of a chapter
EDGE = 12            # levels at each end of a chapter compared by the sawtooth check

# --- arguments


def parse_args(argv):
    p = argparse.ArgumentParser(description="Balance report: bot runs over every level")
    p.add_argument("--build", default=os.path.join(ROOT, "build"),
                   help="build folder holding orchardale-bot and orchardale-level")
    p.add_argument("--levels", default=os.path.join(ROOT, "levels"), help="level files")
    p.add_argument("--plan", default=os.path.join(ROOT, "docs", "levels.md"),
                   help="markdown file holding the plan table")
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"), help="report folder")
    p.add_argument("--runs", type=int, default=100, help="games per level and policy")
    p.add_argument("--seed", type=int, default=1, help="seed of every bot run")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="bot runs at a time")
    p.add_argument("--only", default="",
                   help="comma-separated levels (C-L) to play again; the others keep the "
                        "results already in the report folder")
    p.add_argument("--from", dest="from_files", action="append", default=[],
                   help="bot summaries (one JSON object a line) to use instead of playing")
    p.add_argument("--list", action="store_true",
                   help="print 'C-L POLICY' for every run to make, and stop")
    p.add_argument("--strict", action="store_true", help="exit 1 when a check fails")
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


def describe_level(build, folder, level):
    """Limit, colours and goals of a level file, as the game reads them."""
    c, l = level_key(level)
    path = os.path.join(folder, f"data{c}", f"data{l}.txt")
    out = subprocess.run([os.path.join(build, "orchardale-level"), "dump", path],
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"{path}: {out.stderr.strip() or 'cannot be read'}")
    d = json.loads(out.stdout)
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
    return {"limit": limit, "colours": d["XX_SIZE"], "goals": ", ".join(goals) or "score"}


# --- running the bot


def bot_command(args, level, policy):
    return [os.path.join(args.build, "orchardale-bot"), "--quiet", "--level", level,
            "--levels", args.levels, "--runs", str(args.runs), "--seed", str(args.seed),
            "--policy", policy]


class Progress:
    """A progress line on standard error: done/total, the last run, time spent and left."""

    def __init__(self, total):
        self.total, self.done, self.start = total, 0, time.monotonic()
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
            elif self.done == self.total or self.done % 20 == 0:
                sys.stderr.write(line + "\n")
            sys.stderr.flush()


def play(args, runs):
    """Bot summaries of the (level, policy) runs, J at a time."""
    progress = Progress(len(runs))

    def one(run):
        level, policy = run
        out = subprocess.run(bot_command(args, level, policy), capture_output=True, text=True)
        if out.returncode != 0:
            raise RuntimeError(f"level {level} ({policy}): {out.stderr.strip()}")
        progress.step(f"{level} {policy}")
        return json.loads(out.stdout)

    # The slowest runs (random games play every move, later chapters are longer) go first.
    order = sorted(runs, key=lambda r: (r[1] != "random", -level_key(r[0])[0]))
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        try:
            return list(pool.map(one, order))
        except RuntimeError as e:
            pool.shutdown(cancel_futures=True)
            sys.exit(f"balance: {e}")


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
                j["level"], j["policy"], j["win_rate"]
            except (ValueError, KeyError, TypeError):
                sys.exit(f"{path}:{n}: not a bot summary")
            out.append(j)
    return out


# --- checks


def band_of(level, aim):
    """(low, high) greedy win rate the level must reach."""
    low, high = BANDS.get(aim, (0.0, 1.0))
    low = max(low, WINNABLE)
    c, l = level_key(level)
    if c == 1 and l <= 10:
        low = max(low, FIRST_TEN)
    return low, high


def mean(values):
    return sum(values) / len(values) if values else 0.0


def check(levels, plan, greedy):
    """(per-level verdicts, list of (check, passed, detail))."""
    verdict, results = {}, []
    for level in levels:
        low, high = band_of(level, plan.get(level, {}).get("aim", ""))
        w = greedy[level]["win_rate"]
        verdict[level] = (low - 1e-9 <= w <= high + 1e-9, low, high)

    def add(name, failures):
        results.append((name, not failures, ", ".join(failures) if failures else "all hold"))

    add("greedy wins every level in at least 5 % of its runs",
        [l for l in levels if greedy[l]["win_rate"] < WINNABLE])
    add("chapter 1 levels 1-10 at least 90 %",
        [l for l in levels if level_key(l)[0] == 1 and level_key(l)[1] <= 10
         and greedy[l]["win_rate"] < FIRST_TEN])
    add("every level in the band of its aim", [l for l in levels if not verdict[l][0]])
    add("hard levels between 15 % and 50 %",
        [l for l in levels if plan.get(l, {}).get("aim") == "hard"
         and not BANDS["hard"][0] <= greedy[l]["win_rate"] <= BANDS["hard"][1]])
    add("no plan row missing", [l for l in levels if l not in plan])

    chapters = sorted({level_key(l)[0] for l in levels})
    two_hard, sawtooth_low, chapter_end, share = [], [], [], []
    last_means = {}
    for c in chapters:
        ls = [l for l in levels if level_key(l)[0] == c]
        aims = [plan.get(l, {}).get("aim", "") for l in ls]
        rates = [greedy[l]["win_rate"] for l in ls]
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
    add(f"sawtooth: each chapter's last {EDGE} levels win less often than its first {EDGE}",
        chapter_end)
    add("from level 10 on, 15-30 % of a chapter's levels are hard", share)
    if 4 in last_means and len(last_means) > 1:
        hardest = min(last_means, key=last_means.get)
        add(f"chapter 4's last {EDGE} levels are the hardest of the game",
            [] if hardest == 4 else [f"chapter {hardest} ends harder"])
    return verdict, results


# --- the report


def pct(v):
    return f"{100 * v:.0f}"


def write_report(args, levels, plan, described, greedy, random, verdict, results):
    lines = [
        "# Balance report",
        "",
        "Written by `scripts/balance.py` (see [README.md](README.md)): "
        f"{args.runs} greedy and {args.runs} random bot games per level, seed {args.seed}. "
        "Win rates in %; *left* is the mean (median) of the moves or seconds left at a greedy "
        "win; *band* the greedy win rate the level's aim asks for.",
        "",
        "## Checks",
        "",
        "| Check | Holds | |",
        "|---|---|---|",
    ]
    for name, ok, detail in results:
        lines.append(f"| {name} | {'yes' if ok else '**no**'} | {detail} |")
    stalled = sum(s["stalled_turns"] for s in list(greedy.values()) + list(random.values()))
    lines += ["", f"Stalled turns in all runs: {stalled}.", ""]
    for c in sorted({level_key(l)[0] for l in levels}):
        lines += [f"## Chapter {c}", "", f"![chapter {c}](chapter-{c}.png)", "",
                  "| Level | Aim | Limit | Colours | Goals | Greedy | Random | Left | Stars 1/2/3 "
                  "| Band | Hits |",
                  "|---|---|---|---|---|---|---|---|---|---|---|"]
        for l in [l for l in levels if level_key(l)[0] == c]:
            d, g, r = described[l], greedy[l], random[l]
            ok, low, high = verdict[l]
            left = g["left_at_win"]
            stars = g["stars"]
            lines.append(
                f"| {l} | {plan.get(l, {}).get('aim', '?')} | {d['limit']} | {d['colours']} | "
                f"{d['goals']} | {pct(g['win_rate'])} | {pct(r['win_rate'])} | "
                f"{left['mean']:.1f} ({left['median']:g}) | "
                f"{stars['1']}/{stars['2']}/{stars['3']} | {pct(low)}-{pct(high)} | "
                f"{'yes' if ok else '**no**'} |")
        lines.append("")
    with open(os.path.join(args.out, "report.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


# --- pictures


def draw_chapters(args, levels, plan, greedy, random):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.patches import Patch, Rectangle

    colours = {"easy": "#9fd89f", "relief": "#a8d8f0", "medium": "#f3d98b", "hard": "#f2a09a"}
    for c in sorted({level_key(l)[0] for l in levels}):
        ls = [l for l in levels if level_key(l)[0] == c]
        xs = [level_key(l)[1] for l in ls]
        fig, ax = plt.subplots(figsize=(12, 4.8), dpi=100)
        for x, l in zip(xs, ls):
            aim = plan.get(l, {}).get("aim", "")
            low, high = band_of(l, aim)
            ax.add_patch(Rectangle((x - 0.45, 100 * low), 0.9, 100 * (high - low),
                                   color=colours.get(aim, "#dddddd"), alpha=0.6, lw=0))
        ax.plot(xs, [100 * greedy[l]["win_rate"] for l in ls], "o-", color="#2b5fa8",
                label="greedy", ms=4)
        ax.plot(xs, [100 * random[l]["win_rate"] for l in ls], "s--", color="#999999",
                label="random", ms=3, lw=1)
        ax.axhline(100 * WINNABLE, color="#b03030", lw=0.8, ls=":")
        hard = [x for x, l in zip(xs, ls) if plan.get(l, {}).get("aim") == "hard"]
        ax.plot(hard, [100 * greedy[l]["win_rate"] for l in ls
                       if plan.get(l, {}).get("aim") == "hard"], "v", color="#b03030", ms=7,
                label="hard level")
        ax.set_xlim(0.3, max(xs + [48]) + 0.7)
        ax.set_ylim(0, 102)
        ax.set_xticks(range(1, max(xs + [48]) + 1, 1 if len(xs) <= 24 else 2))
        ax.set_xlabel(f"chapter {c}, level")
        ax.set_ylabel("win rate, %")
        ax.set_title(f"Chapter {c}: bot win rate by level ({args.runs} games each), "
                     "target bands by aim")
        handles, _ = ax.get_legend_handles_labels()
        handles += [Patch(color=colours[a], alpha=0.6, label=f"{a} band") for a in colours]
        ax.legend(handles=handles, loc="upper center", bbox_to_anchor=(0.5, -0.13), ncol=7,
                  fontsize=8, frameon=False)
        ax.grid(axis="y", alpha=0.3)
        fig.tight_layout()
        fig.savefig(os.path.join(args.out, f"chapter-{c}.png"))
        plt.close(fig)


def main(argv):
    args = parse_args(argv)
    levels = find_levels(args.levels)
    if not levels:
        sys.exit(f"{args.levels}: no level files (dataC/dataL.txt)")
    if args.list:
        for level in levels:
            for policy in POLICIES:
                print(level, policy)
        return 0
    for tool in ("orchardale-bot", "orchardale-level"):
        if not os.access(os.path.join(args.build, tool), os.X_OK):
            sys.exit(f"{args.build}/{tool}: not built (cmake --build build)")
    plan = read_plan(args.plan)
    os.makedirs(args.out, exist_ok=True)
    results_path = os.path.join(args.out, "results.jsonl")

    summaries = {}
    if args.from_files:
        for s in read_summaries(args.from_files):
            summaries[(s["level"], s["policy"])] = s
    else:
        wanted = [(l, p) for l in levels for p in POLICIES]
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
        for s in play(args, wanted):
            summaries[(s["level"], s["policy"])] = s
    missing = [f"{l} {p}" for l in levels for p in POLICIES if (l, p) not in summaries]
    if missing:
        sys.exit(f"balance: no results for {', '.join(missing[:8])}"
                 f"{' ...' if len(missing) > 8 else ''}")

    greedy = {l: summaries[(l, "greedy")] for l in levels}
    random = {l: summaries[(l, "random")] for l in levels}
    described = {l: describe_level(args.build, args.levels, l) for l in levels}
    verdict, results = check(levels, plan, greedy)
    with open(results_path, "w", encoding="utf-8") as f:
        for l in levels:
            for p in POLICIES:
                f.write(json.dumps(summaries[(l, p)]) + "\n")
    write_report(args, levels, plan, described, greedy, random, verdict, results)
    draw_chapters(args, levels, plan, greedy, random)

    misses = [l for l in levels if not verdict[l][0]]
    failed = [name for name, ok, _ in results if not ok]
    print(f"balance: {len(levels)} levels, {len(levels) - len(misses)} in their band; "
          f"checks failing: {len(failed)}", file=sys.stderr)
    for name, ok, detail in results:
        if not ok:
            print(f"  {name}: {detail}", file=sys.stderr)
    print(f"balance: wrote {os.path.relpath(args.out)}/report.md, chapter-*.png, results.jsonl",
          file=sys.stderr)
    return 1 if args.strict and failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
