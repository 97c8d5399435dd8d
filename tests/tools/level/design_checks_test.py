#!/usr/bin/env python3
"""The level kit's design checks: a table of bad designs, each refused with its reason, beside
a sound design that passes; and the same for the checks over a set of levels."""

from __future__ import annotations

import copy
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "level"))

import checks  # noqa: E402
from levelgen import Level, box, level_text  # noqa: E402


def sound(**kw) -> Level:
    """A medium level that every check accepts: 20 moves, four colours, reds, a score goal."""
    lv = Level(chapter=2, level=7, aim="medium", idea="a sound level", moves=20, colours=4,
               goals={"red": 40}, score=15000)
    for key, value in kw.items():
        setattr(lv, key, value)
    return lv


def level_reasons(lv: Level, design: Level | None = None) -> list[str]:
    return checks.level_problems(lv, design or lv, level_text(lv))


class OneLevel(unittest.TestCase):
    def test_a_sound_level_passes(self):
        self.assertEqual(level_reasons(sound()), [])

    def test_bad_designs_are_refused_with_their_reason(self):
        bombs = [(40, 18)]
        cases = [
            ("a colour goal no player counts", sound(goals={"red": 100}), "more than 99 of a colour"),
            ("too few moves", sound(moves=14), "14 moves: the budget must be 15-35"),
            ("too many moves", sound(moves=36), "36 moves: the budget must be 15-35"),
            ("a short relief level that asks for more than a score",
             sound(aim="relief", moves=12), "12 moves: the budget must be 15-35"),
            ("a relief score level shorter than 12 moves",
             sound(aim="relief", goals={}, moves=11), "11 moves: the budget must be 12-35"),
            ("a timed level too short", sound(moves=0, seconds=20), "a timed level lasts 30-120 s"),
            ("a timer bomb that can never go off", sound(bombs=bombs),
             "starts at 18 in 20 moves: it can never go off (at most 17)"),
            ("no score goal", sound(score=0), "no score goal"),
            ("five kinds of element",
             sound(put=[([10], "l"), ([11], "i"), ([12], "v"), ([13], "w")],
                   bricks=[([70], "b")]), "5 kinds of element (at most 4)"),
        ]
        for name, lv, reason in cases:
            with self.subTest(name):
                got = level_reasons(lv)
                self.assertTrue(any(reason in p for p in got), f"{reason!r} not in {got}")

    def test_the_edges_of_each_range_pass(self):
        cases = [
            ("15 moves", sound(moves=15)),
            ("35 moves", sound(moves=35)),
            ("99 of a colour", sound(goals={"red": 99, "blue": 99})),
            ("a relief score level of 12 moves", sound(aim="relief", goals={}, moves=12)),
            ("30 s", sound(moves=0, seconds=30)),
            ("120 s", sound(moves=0, seconds=120)),
            ("a bomb at the budget less 3", sound(bombs=[(40, 17)])),
        ]
        for name, lv in cases:
            with self.subTest(name):
                self.assertEqual(level_reasons(lv), [])

    def test_a_tuner_cannot_change_the_designed_colours(self):
        design = sound(colours=3, goals={"red": 40})
        tuned = copy.deepcopy(design)
        tuned.colours = 5
        self.assertIn("5 colours: the design has 3", level_reasons(tuned, design))


def chapter_of(levels: list[Level]) -> dict[str, str]:
    return {lv.name(): level_text(lv) for lv in levels}


def run_of(n: int, **kw) -> list[Level]:
    """n sound levels of chapter 1 on n different outlines, with one thing brought in."""
    shapes = ["plus", "apple", "gate", "shield", "leaf", "lantern", "bell", "kite", "narrow7"]
    out = []
    for i in range(n):
        lv = sound(chapter=1, level=i + 1, shape=shapes[i % len(shapes)], aim="easy")
        lv.hide = [] if i < len(shapes) else [i]
        out.append(lv)
    out[0].new = "four colours"
    for key, value in kw.items():
        setattr(out[0], key, value)
    return out


def set_reasons(levels: list[Level]) -> list[str]:
    return checks.set_problems(levels, chapter_of(levels))


class TheSet(unittest.TestCase):
    def test_bad_sets_are_refused_with_their_reason(self):
        def same_file():
            s = run_of(3)
            s[2] = copy.deepcopy(s[1])
            s[2].level = 3
            return s

        def same_board():
            s = same_file()
            s[2].goals = {"blue": 30}
            return s

        def plain():
            s = run_of(3)
            s[0].shape = s[1].shape = "full"
            s[1].put = [([40], "l")]
            s[1].new = "lock"
            return s

        def intro_beside_another_kind():
            s = run_of(3)
            s[1].new, s[1].put, s[1].bricks = "lock", [([40], "l")], [([70], "b")]
            return s

        def intro_in_a_medium_level():
            s = run_of(3)
            s[1].new, s[1].put, s[1].aim = "lock", [([40], "l")], "medium"
            return s

        def kind_before_its_intro():
            s = run_of(3)
            s[1].put = [([40], "l")]
            s[2].new, s[2].put = "lock", [([41], "l")]
            return s

        def brought_in_twice():
            s = run_of(3)
            s[1].new, s[1].put = "lock", [([40], "l")]
            s[2].new, s[2].put = "lock", [([41], "l")]
            return s

        def two_hard():
            s = run_of(3)
            s[1].aim = s[2].aim = "hard"
            return s

        def one_thing_brought_in():
            return run_of(3)

        def lower_walls_never_brought_in():
            return run_of(3)

        cases = [
            ("two files the same", same_file(), "1-3: the same file as 1-2"),
            ("two boards the same", same_board(), "1-3: the same board as 1-2"),
            ("more than a third plain", plain(), "2 of 3 levels are a plain 9 x 9"),
            ("an element brought in beside another", intro_beside_another_kind(),
             "1-2: brings in lock beside brick (alone first)"),
            ("an element brought in by a medium level", intro_in_a_medium_level(),
             "1-2: brings in lock in a medium level"),
            ("an element used before its level", kind_before_its_intro(),
             "1-2: lock before the level that brings it in"),
            ("an element brought in twice", brought_in_twice(), "1-3: brings in lock again"),
            ("two hard levels in a row", two_hard(), "1-2 and 1-3: two hard levels in a row"),
            ("a chapter that brings in one thing", one_thing_brought_in(),
             "chapter 1: 1 things brought in (at least 2)"),
            ("few outlines", one_thing_brought_in(), "3 outlines in use (at least 40)"),
            ("no lower walls", lower_walls_never_brought_in(), "no level brings in lower wall"),
        ]
        for name, levels, reason in cases:
            with self.subTest(name):
                got = set_reasons(levels)
                self.assertTrue(any(reason in p for p in got), f"{reason!r} not in {got}")

    def test_outlines_with_the_same_cells_are_refused(self):
        import levelgen
        saved = dict(levelgen.SHAPES)
        try:
            levelgen.SHAPES["copy of plus"] = list(reversed(levelgen.SHAPES["plus"]))
            self.assertIn("outlines plus and copy of plus are the same cells",
                          set_reasons(run_of(2)))
        finally:
            levelgen.SHAPES.clear()
            levelgen.SHAPES.update(saved)

    def test_a_board_differs_by_any_of_its_lines(self):
        base = run_of(2)
        base[1].shape = base[0].shape
        variants = {
            "a wall": dict(walls_right=[40]),
            "a lower wall": dict(walls_down=[40]),
            "a cell that makes no pieces": dict(no_new=[4]),
            "a timer bomb": dict(bombs=[(40, 10)]),
            "a brick": dict(bricks=[(box(4, 4, 4, 4), "b")]),
        }
        for name, change in variants.items():
            with self.subTest(name):
                s = copy.deepcopy(base)
                for key, value in change.items():
                    setattr(s[1], key, value)
                got = set_reasons(s)
                self.assertFalse([p for p in got if "the same" in p], got)


if __name__ == "__main__":
    unittest.main()
