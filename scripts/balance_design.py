"""The balance report's design statistics, read from the level files alone (through
`orchardale-level dump`): how many boards are a plain full 9 x 9, which levels share a layout
or a file, the limits, the goal counts, the colours, and which elements each chapter brings in.

Used by scripts/balance.py; `statistics(levels, dumps, texts, plan)` takes what the level kit
printed, so the tests can hand it small made-up levels.
"""

import hashlib
import statistics as stats

# The elements a level can hold, in the order a player meets them in the report, each with the
# test that finds it in a dump.
ELEMENTS = [
    ("bricks", lambda d: bool(d["list_brick2"])),
    ("two-layer bricks", lambda d: bool(d["list_brick1"])),
    ("locks", lambda d: bool(d["list_lock1"])),
    ("locks of the second kind", lambda d: bool(d["list_lock2"])),
    ("ice, one layer", lambda d: bool(d["list_ice2"])),
    ("ice, two layers", lambda d: bool(d["list_ice1"])),
    ("cream, one layer", lambda d: bool(d["list_cream5"])),
    ("cream, two layers", lambda d: bool(d["list_cream4"])),
    ("cream, three layers or more",
     lambda d: bool(d["list_cream1"] or d["list_cream2"] or d["list_cream3"])),
    ("virus", lambda d: bool(d["list_virus"])),
    ("virus shooter", lambda d: bool(d["list_virus_shooter"])),
    ("small creature", lambda d: bool(d["list_cat1"])),
    ("big creature", lambda d: bool(d["list_cat2"])),
    ("coil piece", lambda d: bool(d["list_wx1"])),
    ("two-layer coil piece", lambda d: bool(d["list_wx2"])),
    ("walls on the right", lambda d: bool(d["stick_right"])),
    ("lower walls", lambda d: bool(d["stick_down"])),
    ("portals", lambda d: bool(d["door"])),
    ("cells without new pieces", lambda d: bool(d["distop"])),
    ("timer bombs", lambda d: bool(d["timer"])),
    ("goal fruit", lambda d: d["num_target_fruit0"] + d["num_target_fruit1"] > 0),
    ("colour clearer goal", lambda d: d["num_target_king"] > 0),
    ("time limit", lambda d: not d["flag_mode_move"]),
    ("shaped board", lambda d: bool(d["invisible"])),
]

# What the designs promise.
PLAIN_SHARE_MOST = 1 / 3
GOAL_COUNT_MOST = 99
MOVES = (15, 35)
SCORE_RELIEF_MOVES_LEAST = 12
TIMER_SPARE_MOVES = 3
NEW_ELEMENTS_LEAST = 2
LAYOUT_KEYS = ["invisible", "door", "stick_right", "stick_down", "distop", "timer",
               "list_fruit_points", "list_brick1", "list_brick2", "list_lock1", "list_lock2",
               "list_ice1", "list_ice2", "list_cream1", "list_cream2", "list_cream3",
               "list_cream4", "list_cream5", "list_virus", "list_virus_shooter", "list_cat1",
               "list_cat2", "list_wx1", "list_wx2"]


def level_key(name):
    c, l = name.split("-")
    return int(c), int(l)


def colour_goals(d):
    return [d[f"num_target_candy{i}"] for i in range(4) if d[f"num_target_candy{i}"] > 0]


def score_only(d):
    hidden = set(d["invisible"])
    bricks = [k for k in d["list_brick1"] + d["list_brick2"] if k not in hidden]
    return not (colour_goals(d) or bricks or d["num_target_cream"] > 0 or d["num_target_king"] > 0
                or d["num_target_fruit0"] + d["num_target_fruit1"] > 0)


def layout(d):
    """Everything on the board but the goals and the limit: two levels with the same layout
    look the same when they open."""
    return tuple((k, tuple(sorted(map(str, d.get(k, []))))) for k in LAYOUT_KEYS)


def statistics(levels, dumps, texts, plan):
    """(sections, checks): markdown lines of the design statistics, and (name, holds, detail)
    checks. dumps: {level: orchardale-level dump}; texts: {level: the file's bytes}; plan:
    {level: {"aim": ...}}."""
    chapters = sorted({level_key(l)[0] for l in levels})
    by_chapter = {c: [l for l in levels if level_key(l)[0] == c] for c in chapters}
    lines, checks = [], []

    def add(name, failures):
        checks.append((name, not failures, ", ".join(failures) if failures else "all hold"))

    # Plain boards and repeated layouts.
    plain = [l for l in levels if not dumps[l]["invisible"]]
    same_layout, same_file = {}, {}
    for l in levels:
        same_layout.setdefault(layout(dumps[l]), []).append(l)
        same_file.setdefault(hashlib.sha256(texts[l]).hexdigest(), []).append(l)
    shared_layouts = [g for g in same_layout.values() if len(g) > 1]
    shared_files = [g for g in same_file.values() if len(g) > 1]
    lines += ["### Boards", "",
              "| Chapter | Levels | Plain full 9 × 9 | Share |", "|---|---|---|---|"]
    for c in chapters:
        n = len(by_chapter[c])
        p = sum(1 for l in by_chapter[c] if l in plain)
        lines.append(f"| {c} | {n} | {p} | {100 * p / max(1, n):.0f} % |")
    lines.append(f"| all | {len(levels)} | {len(plain)} | "
                 f"{100 * len(plain) / max(1, len(levels)):.0f} % |")
    lines += ["", f"Levels that share their whole layout (outline, blockers, walls, portals, "
                  f"exits, timer bombs) with another: {sum(len(g) for g in shared_layouts)}"
                  + (" (" + "; ".join(" = ".join(g) for g in shared_layouts) + ")"
                     if shared_layouts else "") + ".",
              f"Level files that are the same byte for byte: {sum(len(g) for g in shared_files)}"
              + (" (" + "; ".join(" = ".join(g) for g in shared_files) + ")"
                 if shared_files else "") + ".", ""]
    add(f"at most a third of the levels a plain full 9 × 9 ({len(plain)} of {len(levels)})",
        [] if len(plain) <= PLAIN_SHARE_MOST * len(levels) else [f"{len(plain)} plain"])
    add("no two levels share a layout", [" = ".join(g) for g in shared_layouts])
    add("no two level files are the same", [" = ".join(g) for g in shared_files])

    # Limits.
    lines += ["### Limits", "",
              "| Chapter | Move levels | Moves: least / median / most | Timed levels "
              "| Seconds: least / median / most |", "|---|---|---|---|---|"]
    budget_faults, timer_faults = [], []
    for c in chapters:
        moves = [dumps[l]["num_usr_movetime"] for l in by_chapter[c]
                 if dumps[l]["flag_mode_move"]]
        secs = [dumps[l]["num_usr_movetime"] for l in by_chapter[c]
                if not dumps[l]["flag_mode_move"]]

        def spread(v):
            return f"{min(v)} / {stats.median(v):g} / {max(v)}" if v else "-"
        lines.append(f"| {c} | {len(moves)} | {spread(moves)} | {len(secs)} | {spread(secs)} |")
    for l in levels:
        d = dumps[l]
        if not d["flag_mode_move"]:
            continue
        m = d["num_usr_movetime"]
        least = (SCORE_RELIEF_MOVES_LEAST
                 if score_only(d) and plan.get(l, {}).get("aim") == "relief" else MOVES[0])
        if not least <= m <= MOVES[1]:
            budget_faults.append(f"{l} ({m})")
        for cell, count in d["timer"]:
            if count > m - TIMER_SPARE_MOVES:
                timer_faults.append(f"{l} (bomb at {count} on {m} moves)")
    lines.append("")
    add(f"move budgets {MOVES[0]}-{MOVES[1]} (relief score levels at least "
        f"{SCORE_RELIEF_MOVES_LEAST})", budget_faults)
    add(f"timer bombs can go off (start at most the moves - {TIMER_SPARE_MOVES})", timer_faults)

    # Goals and colours.
    lines += ["### Goals and colours", "",
              "| Chapter | Score only | Colour goals: median / most | Goal kinds a level: mean "
              "| 3 colours | 4 colours | 5 colours |", "|---|---|---|---|---|---|---|"]
    count_faults = []
    for c in chapters:
        ds = [dumps[l] for l in by_chapter[c]]
        counts = [n for d in ds for n in colour_goals(d)]
        kinds = []
        for d in ds:
            hidden = set(d["invisible"])
            k = len(colour_goals(d))
            k += bool([x for x in d["list_brick1"] + d["list_brick2"] if x not in hidden])
            k += d["num_target_cream"] > 0
            k += d["num_target_king"] > 0
            k += d["num_target_fruit0"] > 0
            k += d["num_target_fruit1"] > 0
            kinds.append(k)
        colours = [d["XX_SIZE"] for d in ds]
        lines.append(
            f"| {c} | {sum(score_only(d) for d in ds)} | "
            f"{(f'{stats.median(counts):g} / {max(counts)}') if counts else '-'} | "
            f"{stats.mean(kinds) if kinds else 0:.1f} | {colours.count(3)} | {colours.count(4)} "
            f"| {colours.count(5)} |")
    for l in levels:
        d = dumps[l]
        big = [n for n in colour_goals(d) + [d["num_target_cream"], d["num_target_king"],
                                             d["num_target_fruit0"], d["num_target_fruit1"]]
               if n > GOAL_COUNT_MOST]
        if big:
            count_faults.append(f"{l} ({max(big)})")
    lines.append("")
    add(f"goal counts a player can take in (at most {GOAL_COUNT_MOST} of a kind)", count_faults)

    # Elements, by the chapter that brings each in.
    first = {}
    for l in levels:
        for name, test in ELEMENTS:
            if name not in first and test(dumps[l]):
                first[name] = l
    lines += ["### Elements brought in, by chapter", "",
              "| Chapter | New elements (first level) | How many |", "|---|---|---|"]
    few = []
    for c in chapters:
        new = [f"{name} ({l})" for name, l in sorted(first.items(), key=lambda x: level_key(x[1]))
               if level_key(l)[0] == c]
        lines.append(f"| {c} | {', '.join(new) or '-'} | {len(new)} |")
        if len(new) < NEW_ELEMENTS_LEAST:
            few.append(f"chapter {c} ({len(new)})")
    unused = [name for name, _ in ELEMENTS if name not in first]
    lines += ["", f"Elements no level uses: {', '.join(unused) if unused else 'none'}.", ""]
    add(f"every chapter brings in at least {NEW_ELEMENTS_LEAST} elements", few)
    return lines, checks
