"""Level builder: turns the designs of tools/level/designs.py into level files and the plan table.

A design is a `Level`: a board (hidden cells, blockers, bricks, timer bombs), the board's
features (walls, portals, cells that make no new pieces, fruit exits), the goals, the limit
(moves or seconds), the colours, and what the level is for (its idea, the element it
introduces, the difficulty it aims at). `write_file` writes the game's seven-line level file,
`plan_rows` the rows of the plan table in docs/levels.md.

Sections: cells and shapes; the level; writing the file; checks.
"""

from __future__ import annotations

import dataclasses

# ----- cells and shapes -----------------------------------------------------------------------
# Cells are (row, column) with row 0 at the top; the file's index is 9 * row + column.


def idx(r: int, c: int) -> int:
    return 9 * r + c


def box(r0: int, c0: int, r1: int, c1: int) -> list[int]:
    """Every cell of the rectangle from (r0, c0) to (r1, c1), both corners included."""
    return [idx(r, c) for r in range(r0, r1 + 1) for c in range(c0, c1 + 1)]


def row(*rows: int) -> list[int]:
    return [idx(r, c) for r in rows for c in range(9)]


def col(*cols: int) -> list[int]:
    return [idx(r, c) for c in cols for r in range(9)]


def at(*points: tuple[int, int]) -> list[int]:
    return [idx(r, c) for r, c in points]


def mirror(cells: list[int]) -> list[int]:
    """The cells with their left-right mirror images added."""
    out = set(cells)
    for k in cells:
        out.add(9 * (k // 9) + 8 - k % 9)
    return sorted(out)


def checker(cells: list[int], parity: int = 0) -> list[int]:
    return [k for k in cells if (k // 9 + k % 9) % 2 == parity]


def ring(k: int) -> list[int]:
    """The square ring k cells in from the edge (0 is the outer edge)."""
    return [idx(r, c) for r in range(k, 9 - k) for c in range(k, 9 - k)
            if r in (k, 8 - k) or c in (k, 8 - k)]


def minus(a: list[int], b: list[int]) -> list[int]:
    sb = set(b)
    return [k for k in a if k not in sb]


def where(test) -> list[int]:
    """The cells (r, c) for which test(r, c) holds."""
    return [idx(r, c) for r in range(9) for c in range(9) if test(r, c)]


# Board outlines: the hidden cells of each, by name. A column may have a gap only where portals
# carry the pieces over it (`auto_portals` puts them in). Each chapter has outlines of its own:
# the gate's open figures, the mill race's channels and gaps, the hollow's bowls and islands, the
# high orchard's peaks and terraces; the rest are shared.
SHAPES: dict[str, list[int]] = {
    "full": [],
    # --- shared figures
    "narrow7": col(0, 8),
    "narrow5": col(0, 1, 7, 8),
    "short7": row(0, 1),
    "short6": row(0, 1, 2),
    "diamond": where(lambda r, c: abs(r - 4) + abs(c - 4) > 5),
    # The four corners cut on the slant, two cells deep: eight sides.
    "octagon": where(lambda r, c: min(r, 8 - r) + min(c, 8 - c) < 2),
    # A square notch of 2 x 2 out of each corner.
    "corners": box(0, 0, 1, 1) + box(0, 7, 1, 8) + box(7, 0, 8, 1) + box(7, 7, 8, 8),
    # A pitched roof over a body one column narrower on each side, the same on both sides.
    "house": where(lambda r, c: (r <= 3 and r < abs(c - 4) - 1) or (r >= 4 and c in (0, 8))),
    "heart": mirror(at((0, 0), (0, 4), (8, 0), (8, 1), (8, 2), (8, 3), (7, 0), (7, 1), (7, 2),
                       (6, 0), (6, 1), (5, 0))),
    "tee": mirror(box(4, 0, 8, 2)),
    "cup": mirror(box(0, 0, 2, 1)) + box(0, 3, 3, 5),
    "vee": mirror(where(lambda r, c: c < 4 and r > 4 + c)),
    "steps": where(lambda r, c: r < c - 4 or r > c + 4),
    # --- chapter 1, the orchard gate: open, friendly figures
    "plus": box(0, 0, 2, 2) + box(0, 6, 2, 8) + box(6, 0, 8, 2) + box(6, 6, 8, 8),
    "apple": mirror(at((0, 0), (0, 1), (0, 2), (0, 3), (1, 0), (1, 1), (8, 0), (8, 1), (8, 2),
                       (7, 0))),
    "gate": mirror(box(0, 0, 0, 1)) + box(0, 3, 3, 5),
    "shield": mirror(where(lambda r, c: c < 3 and r > 5 + c)) + at((0, 0), (0, 8)),
    "leaf": where(lambda r, c: abs(r - c) > 5),
    "lantern": mirror(box(0, 0, 1, 2) + box(7, 0, 8, 2)),
    "bell": mirror(where(lambda r, c: c < 4 and r < 3 - c)) + at((8, 4)),
    "kite": where(lambda r, c: abs(c - 4) > (r if r <= 3 else 8 - r + 1)),
    # --- chapter 2, the mill race: channels, gaps and sluices that portals bridge
    "gap4": row(4),
    "donut": box(3, 3, 5, 5),
    "gaps": box(3, 0, 3, 2) + box(5, 6, 5, 8),
    "windows": box(2, 1, 3, 2) + box(2, 6, 3, 7) + box(5, 3, 6, 5),
    "bridge": box(3, 0, 5, 2) + box(3, 6, 5, 8),
    "millwheel": box(3, 3, 5, 5) + at((0, 0), (0, 8), (8, 0), (8, 8)),
    "sluice": at((2, 0), (2, 1), (4, 3), (4, 4), (4, 5), (6, 7), (6, 8)),
    "weir": mirror(at((3, 0), (3, 1), (5, 2), (5, 3))),
    "channel": box(2, 4, 6, 4),
    "race": col(4),
    "locks2": box(3, 1, 3, 3) + box(3, 5, 3, 7) + at((0, 0), (0, 8)),
    "flume": mirror(box(0, 0, 1, 1) + box(5, 2, 5, 3)),
    # --- chapter 3, the hollow: bowls, islands, notches and burrows
    "bowl": mirror(where(lambda r, c: c < 4 and r < 4 - c)),
    "islands": col(2, 6) + row(0),
    "twin": col(4) + box(0, 0, 0, 8),
    "notched": at((4, 0), (4, 8), (0, 4), (8, 4), (3, 0), (5, 0), (3, 8), (5, 8)),
    "hourglass": mirror(where(lambda r, c: c < 4 and 3 <= r <= 5 and c < 2 + (1 if r == 4 else 0))),
    "crater": box(3, 3, 5, 5) + at((2, 4), (6, 4), (4, 2), (4, 6)),
    "burrow": mirror(box(6, 0, 8, 1)) + box(0, 4, 2, 4),
    "keyhole": at((2, 4), (3, 4), (4, 3), (4, 4), (4, 5), (5, 4)),
    "crescent": mirror(box(0, 0, 8, 0)) + box(2, 5, 6, 7) + at((3, 4), (4, 4), (5, 4)),
    "mushroom": mirror(box(5, 0, 8, 2)) + at((0, 0), (0, 8)),
    # --- chapter 4, the high orchard: peaks, towers and terraces
    "peak": mirror(where(lambda r, c: c < 4 and r < 4 - c)) + at((8, 0), (8, 8)),
    "twinpeaks": mirror(where(lambda r, c: c < 4 and r < abs(c - 2))) + at((0, 4), (1, 4)),
    "terraces": mirror(where(lambda r, c: c < 3 and r < 6 - 2 * c)),
    "tower": mirror(box(0, 0, 8, 1) + box(0, 2, 2, 2)),
    "spire": mirror(box(0, 0, 4, 2) + at((0, 3), (1, 3))),
    "crown": at((0, 1), (0, 3), (0, 5), (0, 7), (8, 0), (8, 8)),
    "fortress": at((0, 1), (0, 2), (0, 4), (0, 6), (0, 7), (4, 4), (5, 4)),
    "zigzag": where(lambda r, c: (c < 2 and r < 3) or (c > 6 and r > 5) or (r == 4 and 2 <= c <= 3)),
    "ladder": at((2, 4), (4, 4), (6, 4)) + col(0, 8),
    "ridge": mirror(at((0, 0), (0, 1), (1, 0), (8, 3))) + at((8, 4)),
    "summit": where(lambda r, c: r < abs(c - 4) - 1) + at((7, 0), (8, 0), (7, 8), (8, 8)),
    "arrow": mirror(box(0, 0, 1, 1) + box(6, 0, 8, 2)),
    "pillars": col(2, 6) + row(0) + row(8),
    "funnel": mirror(where(lambda r, c: c < 3 and r < 3 - c)) + mirror(box(6, 0, 8, 1)),
}


def auto_portals(hidden: set[int]) -> list[tuple[int, int]]:
    """A portal over every gap of every column: from the cell above the gap to the one below."""
    out = []
    for c in range(9):
        rows = [r for r in range(9) if idx(r, c) not in hidden]
        for a, b in zip(rows, rows[1:]):
            if b != a + 1:
                out.append((idx(a, c), idx(b, c)))
    return out


# ----- the level -----------------------------------------------------------------------------

# Blocker lists of the file's second line, in file order: (group, part) -> the design's letter.
BLOCKER_PARTS = [
    ["B", "b"],             # bricks: two layers, one layer
    ["l", "L"],             # locks: one hit, two hits (the double lock)
    ["I", "i"],             # ice: two layers, one layer
    ["5", "4", "3", "2", "1"],  # creams: five layers ... one layer
    ["v", "V"],             # virus, virus shooter
    ["c", "C"],             # small creature, big creature
    ["w", "W"],             # coil piece, double coil piece
]
LETTER_NAMES = {
    "B": "brick (2 layers)", "b": "brick", "l": "lock", "L": "double lock",
    "I": "ice (2 layers)", "i": "ice", "1": "cream 1", "2": "cream 2", "3": "cream 3",
    "4": "cream 4", "5": "cream 5", "v": "virus", "V": "virus shooter",
    "c": "small creature", "C": "big creature", "w": "coil piece", "W": "double coil piece",
}
GOAL_KEYS = ["red", "yellow", "blue", "green", "fruit0", "fruit1", "cream", "king"]
AIMS = ("easy", "medium", "hard", "relief")


@dataclasses.dataclass
class Level:
    chapter: int
    level: int
    aim: str
    idea: str
    new: str = ""
    moves: int = 0          # a move limit ...
    seconds: int = 0        # ... or a time limit
    colours: int = 5
    shape: str = "full"
    hide: list[int] = dataclasses.field(default_factory=list)
    put: list[tuple[list[int], str]] = dataclasses.field(default_factory=list)
    bricks: list[tuple[list[int], str]] = dataclasses.field(default_factory=list)
    goals: dict[str, int] = dataclasses.field(default_factory=dict)
    exits: list[int] = dataclasses.field(default_factory=list)
    portals: list[tuple[int, int]] = dataclasses.field(default_factory=list)
    walls_right: list[int] = dataclasses.field(default_factory=list)
    walls_down: list[int] = dataclasses.field(default_factory=list)
    no_new: list[int] = dataclasses.field(default_factory=list)
    bombs: list[tuple[int, int]] = dataclasses.field(default_factory=list)
    score: int = 0          # the score goal; 0 lets the game take it from the board
    fixed: str = ""         # a level file kept exactly as it is (the tutorial levels)

    # The board, cell by cell: hidden set, the blocker letter over each cell, the brick under it.
    def hidden(self) -> set[int]:
        return set(SHAPES[self.shape]) | set(self.hide)

    def blockers(self) -> dict[int, str]:
        out: dict[int, str] = {}
        hid = self.hidden()
        for cells, letter in self.put:
            for k in cells:
                if k not in hid:
                    out[k] = letter
        return out

    def brick_cells(self) -> dict[int, str]:
        """Bricks, except under a virus shooter: it never goes, so its brick could never go."""
        out: dict[int, str] = {}
        hid = self.hidden()
        shooters = {k for k, v in self.blockers().items() if v == "V"}
        for cells, letter in self.bricks:
            for k in cells:
                if k not in hid and k not in shooters:
                    out[k] = letter
        return out

    def name(self) -> str:
        return f"{self.chapter}-{self.level}"

    def limit_text(self) -> str:
        return f"{self.moves} moves" if self.moves else f"{self.seconds} s"

    def score_only(self) -> bool:
        return not self.brick_cells() and not any(self.goals.get(k) for k in GOAL_KEYS)

    def goal_text(self) -> str:
        parts = []
        nb = len(self.brick_cells())
        if nb:
            parts.append(f"bricks {nb}")
        for key in GOAL_KEYS:
            if self.goals.get(key):
                parts.append(f"{key} {self.goals[key]}")
        if not parts:
            return f"score {self.score}" if self.score else "score"
        return ", ".join(parts)

    def kinds(self) -> list[str]:
        """The kinds of element on the board (blockers, bricks, board features)."""
        kinds = {LETTER_NAMES[v] for v in self.blockers().values()}
        kinds |= {LETTER_NAMES[v] for v in self.brick_cells().values()}
        if self.bombs:
            kinds.add("timer bomb")
        if self.portals:
            kinds.add("portal")
        if self.walls_right:
            kinds.add("wall")
        if self.walls_down:
            kinds.add("lower wall")
        if self.no_new:
            kinds.add("no new pieces")
        if self.exits:
            kinds.add("fruit exit")
        return sorted(kinds)


# ----- writing the file ----------------------------------------------------------------------


def cell_list(cells: list[int]) -> str:
    """A cell list in the file's notation, runs written as ranges."""
    cells = sorted(set(cells))
    items, i = [], 0
    while i < len(cells):
        j = i
        while j + 1 < len(cells) and cells[j + 1] == cells[j] + 1 and cells[j + 1] // 9 == cells[i] // 9:
            j += 1
        items.append(str(cells[i]) if j == i else f"{cells[i]}~{cells[j]}")
        i = j + 1
    return ",".join(items)


def level_text(lv: Level) -> str:
    if lv.fixed:
        return lv.fixed
    g = lv.goals
    limit = f"(mode:M)__(moves:{lv.moves})" if lv.moves else f"(mode:T)__(time:{lv.seconds})"
    bricks = lv.brick_cells()
    fields = [
        limit,
        f"(score:{lv.score})",
        f"(colors:{lv.colours})",
        f"(brick:{'y' if bricks else 'n'})",
        f"(fruit:{g.get('fruit0', 0)}:{g.get('fruit1', 0)}({cell_list(lv.exits)}))",
        f"(candy:{g.get('red', 0)}:{g.get('yellow', 0)}:{g.get('blue', 0)}:{g.get('green', 0)})",
        f"(cream:{g.get('cream', 0)})",
        f"(king:{g.get('king', 0)})",
    ]
    over = lv.blockers()
    groups = []
    for parts in BLOCKER_PARTS:
        text = ""
        for letter in parts:
            source = bricks if parts[0] == "B" else over
            text += "(" + cell_list([k for k, v in source.items() if v == letter]) + ")"
        groups.append(text)

    def or_null(s: str) -> str:
        return s if s else "null"

    walls = ""
    if lv.walls_right or lv.walls_down:
        walls = f"({cell_list(lv.walls_right)})({cell_list(lv.walls_down)})"
    lines = [
        "goals-and-rul[" + "__".join(fields) + "]",
        "blockers-list{" + "__".join(groups) + "}",
        "hidden-cells-[" + or_null(cell_list(sorted(lv.hidden()))) + "]",
        "portals------[" + or_null("".join(f"({a},{b})" for a, b in lv.portals)) + "]",
        "walls--------[" + or_null(walls) + "]",
        "no-new-piece-[" + or_null(cell_list(lv.no_new)) + "]",
        "timer-bombs--[" + or_null("".join(f"({k},{n})" for k, n in lv.bombs)) + "]",
    ]
    return "\n".join(lines) + "\n"


# ----- checks --------------------------------------------------------------------------------
# What the game's checker cannot see: goals the board cannot give, blockers off the board, cells
# that no piece can reach.


def problems(lv: Level) -> list[str]:
    if lv.fixed:
        return []
    out = []
    hid = lv.hidden()
    over, bricks = lv.blockers(), lv.brick_cells()
    if lv.aim not in AIMS:
        out.append(f"aim {lv.aim!r} is not one of {AIMS}")
    if bool(lv.moves) == bool(lv.seconds):
        out.append("give either moves or seconds")
    if not 3 <= lv.colours <= 5:
        out.append("colours must be 3-5")
    for i, key in enumerate(["red", "yellow", "blue", "green"]):
        if lv.goals.get(key) and i >= lv.colours:
            out.append(f"goal {key}: the level has only {lv.colours} colours")
    for key in lv.goals:
        if key not in GOAL_KEYS:
            out.append(f"unknown goal {key}")
    creams = sum(1 for v in over.values() if v in "12345")
    if lv.goals.get("cream", 0) > creams:
        out.append(f"cream goal {lv.goals['cream']} but {creams} creams")
    for key in ("fruit0", "fruit1"):
        if lv.goals.get(key, 0) > 9:
            out.append(f"{key}: at most 9")
    if (lv.goals.get("fruit0") or lv.goals.get("fruit1")) and not lv.exits:
        out.append("fruit goal without exits")
    visible = [k for k in range(81) if k not in hid]
    for k in lv.exits:
        if k in hid:
            out.append(f"exit {k} is hidden")
    for k, n in lv.bombs:
        if k in hid or over.get(k, ".") in "12345vVwW":
            out.append(f"timer bomb {k} is not on a plain piece")
    # Each column: one run of cells, unless a portal leads into the lower part.
    exits_of_portals = {b for _, b in lv.portals}
    for c in range(9):
        rows = [r for r in range(9) if idx(r, c) in visible]
        for a, b in zip(rows, rows[1:]):
            if b != a + 1 and idx(b, c) not in exits_of_portals:
                out.append(f"column {c}: a gap above row {b} and no portal into it")
    for k in lv.walls_right:
        if k % 9 == 8:
            out.append(f"wall right of {k} on the right edge")
    for k in lv.walls_down:
        if k >= 72:
            out.append(f"wall below {k} on the bottom row")
    return out


def plan_header() -> str:
    return ("| level | aim | limit | colours | goals | new | elements | outline | idea |\n"
            "|---|---|---|---|---|---|---|---|---|")


def plan_row(lv: Level) -> str:
    return (f"| {lv.name()} | {lv.aim} | {lv.limit_text()} | {lv.colours} | {lv.goal_text()} | "
            f"{lv.new or '-'} | {', '.join(lv.kinds()) or '-'} | {lv.shape if not lv.fixed else 'lesson'} | "
            f"{lv.idea} |")
