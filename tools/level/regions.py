"""Named board regions for the level designs: where a blocker, a brick sheet or a timer bomb goes.

`cells(name, visible)` gives the cells of a region on a board whose visible cells are `visible`.
Every region is a pattern (rows, boxes, rings, diagonals, lattices, mirrored pairs); nothing is
scattered at random, so a board reads as designed and is the same on every run of the builder.

Names: bottomN (the N lowest cells of each column), topN (the N highest), rowsA-B, colsA-B,
boxR0.C0-R1.C1 (a rectangle, rows and columns from the top-left), ringK (the square ring K cells
in from the edge), and the figures below. A name followed by ":even" or ":odd" keeps every other
cell like a chessboard, ":edges" keeps the first and last column of the region only, ":mid"
drops them.
"""

from __future__ import annotations

from levelgen import box, idx, ring


def _rows(visible: set[int], r0: int, r1: int) -> list[int]:
    return [k for k in sorted(visible) if r0 <= k // 9 <= r1]


def _cols(visible: set[int], c0: int, c1: int) -> list[int]:
    return [k for k in sorted(visible) if c0 <= k % 9 <= c1]


def _column_end(visible: set[int], n: int, low: bool) -> list[int]:
    out = []
    for c in range(9):
        rows = [r for r in range(9) if idx(r, c) in visible]
        out += [idx(r, c) for r in (rows[-n:] if low else rows[:n])]
    return sorted(out)


FIGURES: dict[str, list[int]] = {
    "middle": box(3, 2, 5, 6),
    "centre": box(3, 3, 5, 5),
    "bigcentre": box(2, 2, 6, 6),
    "band": box(4, 1, 5, 7),
    "lowband": box(6, 1, 7, 7),
    "sides": box(4, 0, 8, 1) + box(4, 7, 8, 8),
    "cross": [idx(4, c) for c in range(1, 8)] + [idx(r, 4) for r in range(2, 8) if r != 4],
    "corners": box(7, 0, 8, 1) + box(7, 7, 8, 8),
    "topcorners": box(2, 0, 3, 1) + box(2, 7, 3, 8),
    "diag": [idx(r, r) for r in range(3, 9)] + [idx(r, 8 - r) for r in range(3, 9)],
    "xdiag": [idx(r, r) for r in range(1, 8)] + [idx(r, 8 - r) for r in range(1, 8)],
    "vee": [idx(8 - abs(c - 4), c) for c in range(9)],
    "chevron": [idx(2 + abs(c - 4) // 2, c) for c in range(9)],
    "ring": [k for k in box(2, 2, 6, 6) if k not in box(3, 3, 5, 5)],
    "pairs": [idx(r, c) for r in (3, 6) for c in (1, 2, 6, 7)],
    "gate": box(5, 1, 7, 3) + box(5, 5, 7, 7),
    "column4": [idx(r, 4) for r in range(3, 9)],
    "lowcentre": box(6, 2, 8, 6),
    "floor": [idx(8, c) for c in range(9)],
    "floorcentre": [idx(8, 4)],
    "floorends": [idx(8, 1), idx(8, 7)],
    "floorthree": [idx(8, 1), idx(8, 4), idx(8, 7)],
    "dots": [idx(r, c) for r in (1, 4, 7) for c in (1, 4, 7)],
    "lattice": [idx(r, c) for r in (2, 4, 6, 8) for c in (0, 2, 4, 6, 8)],
    "stripes": [idx(r, c) for r in range(4, 9) for c in (1, 3, 5, 7)],
    "posts": [idx(r, c) for r in range(3, 9) for c in (2, 6)],
    "bars": [idx(r, c) for r in (3, 6) for c in range(1, 8)],
    "lowbars": [idx(r, c) for r in (5, 7) for c in range(9)],
    "arch": [idx(r, c) for r in range(2, 7) for c in (2, 6)] + [idx(2, c) for c in range(3, 6)],
    "hook": box(5, 0, 8, 0) + box(8, 1, 8, 3) + box(5, 8, 8, 8) + box(8, 5, 8, 7),
    "steps": [idx(r, c) for r in range(4, 9) for c in range(9) if r - 4 == c // 2],
    "wings": [idx(r, c) for r in range(3, 7) for c in (0, 1, 7, 8) if (r + c) % 2 == 0],
    "fence": [idx(6, c) for c in range(9)],
    "topbar": [idx(1, c) for c in range(2, 7)],
    "toppair": [idx(1, 2), idx(1, 6)],
    "topthree": [idx(1, 1), idx(1, 4), idx(1, 7)],
    "diamond": [k for k in range(81) if abs(k // 9 - 4) + abs(k % 9 - 4) == 2],
    "heartcore": [idx(r, c) for r, c in ((3, 2), (3, 6), (4, 3), (4, 4), (4, 5), (5, 4))],
    "square": [k for k in box(5, 2, 8, 6) if k not in box(6, 3, 7, 5)],
    "tcap": box(2, 2, 3, 6) + box(4, 4, 6, 4),
}


def cells(name: str, visible: set[int]) -> list[int]:
    mod = None
    if ":" in name:
        name, mod = name.split(":")
    if name.startswith("bottom"):
        out = _column_end(visible, int(name[6:]), True)
    elif name.startswith("top") and name[3:].isdigit():
        out = _column_end(visible, int(name[3:]), False)
    elif name.startswith("rows"):
        a, b = name[4:].split("-")
        out = _rows(visible, int(a), int(b))
    elif name.startswith("cols"):
        a, b = name[4:].split("-")
        out = _cols(visible, int(a), int(b))
    elif name.startswith("box"):
        a, b = name[3:].split("-")
        (r0, c0), (r1, c1) = (map(int, a.split(".")), map(int, b.split(".")))
        out = box(r0, c0, r1, c1)
    elif name.startswith("ring") and name[4:].isdigit():
        out = ring(int(name[4:]))
    else:
        out = FIGURES[name]
    out = [k for k in out if k in visible]
    if mod in ("even", "odd"):
        parity = 0 if mod == "even" else 1
        out = [k for k in out if (k // 9 + k % 9) % 2 == parity]
    elif mod in ("edges", "mid"):
        cs = [k % 9 for k in out]
        ends = {min(cs), max(cs)} if cs else set()
        out = [k for k in out if (k % 9 in ends) == (mod == "edges")]
    elif mod is not None:
        raise KeyError(f"unknown region modifier :{mod}")
    return sorted(set(out))
