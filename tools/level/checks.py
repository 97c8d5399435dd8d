"""Design checks of the 192 levels: what a player can take in and what makes a set of levels
designed rather than generated. `make_levels.py --check` runs them with the builder's own
checks (levelgen.problems) and refuses the build when any fails.

One level: colour goals a player can count (at most 99 of a colour), a move budget of 15-35
(relief levels that only ask for a score at least 12), 30-120 seconds on a timed level, timer
bombs that can go off (a count of at most the move budget less 3), the colours the design gave,
a score goal set, at most four kinds of element. The whole set: no two levels with the same board,
no two files the same, at most a third of the levels a plain 9 x 9, at least 40 outlines in use
and every chapter with outlines of its own, every chapter bringing in at least two things, each
element first alone in an easy level and used by no level before it, no two hard levels in a row.
"""

from __future__ import annotations

from levelgen import GOAL_KEYS, LETTER_NAMES, SHAPES, Level

MAX_COLOUR_GOAL = 99
MOVES = (15, 35)
RELIEF_SCORE_MOVES = 12     # a relief level that asks for nothing but a score may be shorter
SECONDS = (30, 120)
BOMB_MARGIN = 3             # a timer bomb's count leaves at least this many moves after it
MAX_KINDS = 4
MAX_PLAIN_SHARE = 1 / 3
MIN_OUTLINES = 40
MIN_OWN_OUTLINES = 3        # outlines a chapter uses and no other chapter does
MIN_INTRODUCTIONS = 2       # per chapter

# Element kinds a level can introduce (what `Level.kinds` names), and the introductions that name
# a goal rather than a kind.
FEATURE_KINDS = {"timer bomb", "portal", "wall", "lower wall", "no new pieces", "fruit exit"}
ELEMENT_KINDS = set(LETTER_NAMES.values()) | FEATURE_KINDS
INTRO_KIND = {"goal fruit": "fruit exit"}
REQUIRED_INTRODUCTIONS = ("lower wall", "cream 2")


def intro_kind(lv: Level) -> str:
    """The element kind a level introduces, or "" for an introduction of a rule or goal."""
    kind = INTRO_KIND.get(lv.new, lv.new)
    return kind if kind in ELEMENT_KINDS else ""


def level_problems(lv: Level, design: Level, text: str) -> list[str]:
    """What is wrong with one built level; `design` is the level before tuning."""
    out = []
    for key in GOAL_KEYS[:4]:
        if lv.goals.get(key, 0) > MAX_COLOUR_GOAL:
            out.append(f"goal {key} {lv.goals[key]}: more than {MAX_COLOUR_GOAL} of a colour")
    if lv.fixed:
        return out
    if lv.moves:
        low = RELIEF_SCORE_MOVES if lv.aim == "relief" and lv.score_only() else MOVES[0]
        if not low <= lv.moves <= MOVES[1]:
            out.append(f"{lv.moves} moves: the budget must be {low}-{MOVES[1]}")
        for cell, count in lv.bombs:
            if count > lv.moves - BOMB_MARGIN:
                out.append(f"timer bomb on {cell} starts at {count} in {lv.moves} moves: it can "
                           f"never go off (at most {lv.moves - BOMB_MARGIN})")
    elif not SECONDS[0] <= lv.seconds <= SECONDS[1]:
        out.append(f"{lv.seconds} s: a timed level lasts {SECONDS[0]}-{SECONDS[1]} s")
    if lv.colours != design.colours:
        out.append(f"{lv.colours} colours: the design has {design.colours}")
    if lv.score <= 0:
        out.append("no score goal: the stars need one")
    if len(lv.kinds()) > MAX_KINDS:
        out.append(f"{len(lv.kinds())} kinds of element (at most {MAX_KINDS}): "
                   f"{', '.join(lv.kinds())}")
    if "(score:" not in text.splitlines()[0]:
        out.append("the file has no score field")
    return out


def board_of(text: str) -> str:
    """The board a file lays out: every line but the goals and rules."""
    return "\n".join(text.splitlines()[1:])


def plain(text: str) -> bool:
    lines = text.splitlines()
    return len(lines) > 2 and lines[2].endswith("[null]")


def set_problems(levels: list[Level], texts: dict[str, str]) -> list[str]:
    """What is wrong with the set: `texts` maps each level's C-L to its file's text."""
    out = []
    names = [lv.name() for lv in levels]
    by_text: dict[str, str] = {}
    by_board: dict[str, str] = {}
    for name in names:
        t = texts[name]
        if t in by_text:
            out.append(f"{name}: the same file as {by_text[t]}")
        elif board_of(t) in by_board:
            out.append(f"{name}: the same board as {by_board[board_of(t)]}")
        by_text.setdefault(t, name)
        by_board.setdefault(board_of(t), name)
    n_plain = sum(1 for name in names if plain(texts[name]))
    if n_plain > MAX_PLAIN_SHARE * len(levels):
        out.append(f"{n_plain} of {len(levels)} levels are a plain 9 x 9 (at most a third)")
    cells_of: dict[frozenset, str] = {}
    for shape, hidden in SHAPES.items():
        key = frozenset(hidden)
        if key in cells_of:
            out.append(f"outlines {cells_of[key]} and {shape} are the same cells")
        cells_of.setdefault(key, shape)
    designed = [lv for lv in levels if not lv.fixed]
    used = {lv.shape for lv in designed}
    if len(used) < MIN_OUTLINES:
        out.append(f"{len(used)} outlines in use (at least {MIN_OUTLINES})")
    chapters = sorted({lv.chapter for lv in levels})
    for c in chapters:
        mine = {lv.shape for lv in designed if lv.chapter == c}
        others = {lv.shape for lv in designed if lv.chapter != c}
        own = mine - others
        if len(own) < MIN_OWN_OUTLINES:
            out.append(f"chapter {c}: {len(own)} outlines of its own (at least "
                       f"{MIN_OWN_OUTLINES}): {', '.join(sorted(own)) or 'none'}")
        intros = [lv for lv in levels if lv.chapter == c and lv.new]
        if len(intros) < MIN_INTRODUCTIONS:
            out.append(f"chapter {c}: {len(intros)} things brought in (at least "
                       f"{MIN_INTRODUCTIONS})")
    introduced: set[str] = set()
    for lv in levels:
        kind = intro_kind(lv)
        if lv.new and lv.aim != "easy":
            out.append(f"{lv.name()}: brings in {lv.new} in a {lv.aim} level (an easy one first)")
        if kind:
            if kind in introduced:
                out.append(f"{lv.name()}: brings in {kind} again")
            others = [k for k in lv.kinds() if k != kind]
            if others:
                out.append(f"{lv.name()}: brings in {kind} beside {', '.join(others)} (alone "
                           "first)")
            introduced.add(kind)
        elif lv.new and len(lv.kinds()) > 1:
            out.append(f"{lv.name()}: brings in {lv.new} among {len(lv.kinds())} kinds of element")
        for k in lv.kinds():
            if k not in introduced:
                out.append(f"{lv.name()}: {k} before the level that brings it in")
                introduced.add(k)
    for kind in REQUIRED_INTRODUCTIONS:
        if not any(intro_kind(lv) == kind for lv in levels):
            out.append(f"no level brings in {kind}")
    for a, b in zip(levels, levels[1:]):
        if a.chapter == b.chapter and a.aim == b.aim == "hard":
            out.append(f"{a.name()} and {b.name()}: two hard levels in a row")
    return out
