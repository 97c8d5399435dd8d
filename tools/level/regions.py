"""Named board regions for the level designs: where a blocker, a brick sheet or a timer bomb goes.

`cells(name, visible, rng)` gives the cells of a region on a board whose visible cells are
`visible`; regions that scatter draw from `rng`, seeded by the level's number, so a level's
board is the same on every run of the builder.

Names: bottomN (the N lowest rows of each column), rowsA-B, middle, centre, band, sides, cross,
corners, diag, vee, scatterN (N cells of rows 2-7), lowscatterN (rows 4-8), topscatterN
(rows 1-4), ring, pairs, gate (two blocks either side of the middle column). A name followed by
":even" or ":odd" keeps every other cell like a chessboard.
"""

from __future__ import annotations

import random

from levelgen import box, idx


def _rows(visible: set[int], r0: int, r1: int) -> list[int]:
    return [k for k in sorted(visible) if r0 <= k // 9 <= r1]


def _bottom(visible: set[int], n: int) -> list[int]:
    out = []
    for c in range(9):
        rows = [r for r in range(9) if idx(r, c) in visible]
        out += [idx(r, c) for r in rows[-n:]]
    return sorted(out)


def _scatter(visible: set[int], rng: random.Random, n: int, r0: int, r1: int) -> list[int]:
    pool = _rows(visible, r0, r1)
    rng.shuffle(pool)
    chosen: list[int] = []
    for k in pool:
        # No two scattered cells side by side, so that the board stays open.
        if all(abs(k // 9 - j // 9) + abs(k % 9 - j % 9) > 1 for j in chosen):
            chosen.append(k)
        if len(chosen) == n:
            break
    return sorted(chosen)


def cells(name: str, visible: set[int], rng: random.Random) -> list[int]:
    parity = None
    if ":" in name:
        name, p = name.split(":")
        parity = 0 if p == "even" else 1
    if name.startswith("bottom"):
        out = _bottom(visible, int(name[6:]))
    elif name.startswith("rows"):
        a, b = name[4:].split("-")
        out = _rows(visible, int(a), int(b))
    elif name.startswith("lowscatter"):
        out = _scatter(visible, rng, int(name[10:]), 4, 8)
    elif name.startswith("topscatter"):
        out = _scatter(visible, rng, int(name[10:]), 1, 4)
    elif name.startswith("scatter"):
        out = _scatter(visible, rng, int(name[7:]), 2, 7)
    else:
        out = {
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
            "vee": [idx(8 - abs(c - 4), c) for c in range(9)],
            "ring": [k for k in box(2, 2, 6, 6) if k not in box(3, 3, 5, 5)],
            "pairs": [idx(r, c) for r in (3, 6) for c in (1, 2, 6, 7)],
            "gate": box(5, 1, 7, 3) + box(5, 5, 7, 7),
            "column4": [idx(r, 4) for r in range(3, 9)],
            "lowcentre": box(6, 2, 8, 6),
            "floor": [idx(8, c) for c in range(9)],
            "floorcentre": [idx(8, 4)],
            "floorends": [idx(8, 1), idx(8, 7)],
        }[name]
    out = [k for k in out if k in visible]
    if parity is not None:
        out = [k for k in out if (k // 9 + k % 9) % 2 == parity]
    return sorted(set(out))
