#!/usr/bin/python3
"""The balance report: the plan table it reads (and its complaints), every check on small
chapters made to break one rule each, and a whole report from given bot summaries.

    balance_test.py BUILD_DIR FIXTURE_DIR
"""

import io
import json
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stderr

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import balance  # noqa: E402

BUILD, FIXTURES = sys.argv[1], sys.argv[2]
del sys.argv[1:]


def plan_text(rows):
    lines = ["# Levels", "", "<!-- plan -->", "| level | aim | idea |", "|---|---|---|"]
    lines += [f"| {level} | {aim} | something |" for level, aim in rows]
    lines += ["<!-- end of plan -->", ""]
    return "\n".join(lines)


def summary(level, policy, rate):
    return {"level": level, "policy": policy, "seed": 1, "runs": 100, "wins": round(100 * rate),
            "win_rate": rate, "limit": "moves",
            "left_at_win": {"mean": 3.0, "q1": 1.0, "median": 3.0, "q3": 5.0},
            "score_mean": 9000.0, "stars": {"1": 10, "2": 20, "3": 30}, "stalled_turns": 0,
            "moves_mean": 20.0, "refused_swaps": 0, "frames_mean": 1500.0}


def chapter(c, aims, rates):
    levels = [f"{c}-{i + 1}" for i in range(len(aims))]
    plan = {l: {"level": l, "aim": a} for l, a in zip(levels, aims)}
    greedy = {l: {"win_rate": r} for l, r in zip(levels, rates)}
    return levels, plan, greedy


def a_good_chapter(c):
    """24 levels: climbs of four to a hard level, each followed by a relief, ending lower."""
    aims, rates = [], []
    for i in range(24):
        pos = i % 5
        if pos == 4:
            aims.append("hard"), rates.append(0.30 - 0.005 * i)
        elif pos == 0:
            aims.append("relief"), rates.append(0.95 - 0.01 * i)
        else:
            aims.append("medium" if i > 9 else "easy"), rates.append(0.90 - 0.01 * i - 0.05 * pos)
    return aims, rates


class PlanTest(unittest.TestCase):
    def read(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".md", delete=False) as f:
            f.write(text)
        try:
            return balance.read_plan(f.name), f.name
        finally:
            os.remove(f.name)

    def test_reads_level_and_aim_by_column_name(self):
        text = plan_text([("1-1", "easy"), ("1-2", "Hard")]).replace(
            "| level | aim | idea |", "| aim | level | idea |").replace(
            "| 1-1 | easy |", "| easy | 1-1 |").replace("| 1-2 | Hard |", "| Hard | 1-2 |")
        plan, _ = self.read(text)
        self.assertEqual({l: r["aim"] for l, r in plan.items()}, {"1-1": "easy", "1-2": "hard"})

    def test_complaints_name_the_file_and_line(self):
        cases = [
            (plan_text([("1-1", "tricky")]), ":6: aim 'tricky'"),
            (plan_text([("one", "easy")]), ":6: 'one' is not a level"),
            ("no table here\n", "no plan table"),
            (plan_text([("1-1", "easy")]).replace("| level | aim | idea |", "| lvl | aim |"),
             ":4: the plan table has no 'level' column"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(SystemExit) as e:
                    self.read(text)
                self.assertIn(message, str(e.exception))


class ChecksTest(unittest.TestCase):
    def failing(self, levels, plan, greedy):
        _, results = balance.check(levels, plan, greedy)
        return {name: detail for name, ok, detail in results if not ok}

    def test_a_well_paced_chapter_passes(self):
        aims, rates = a_good_chapter(2)
        failing = self.failing(*chapter(2, aims, rates))
        failing.pop("from level 10 on, 15-30 % of a chapter's levels are hard", None)
        self.assertEqual(failing, {})

    def test_each_broken_rule_is_found(self):
        aims, rates = a_good_chapter(2)
        cases = []  # (what is broken, aims, rates, check that fails, level or detail named)
        r = list(rates); r[7] = 0.02
        cases.append(("unwinnable", aims, r, "greedy wins every level in at least 5 % of its runs",
                      "2-8"))
        a = list(aims); a[5] = "hard"
        cases.append(("two hard in a row", a, rates, "no two hard levels in a row", "2-5 and 2-6"))
        r = list(rates); r[9] = 0.80
        cases.append(("hard level above the level before it", aims, r,
                      "sawtooth: each hard level wins less often than the level before and after "
                      "it", "2-10"))
        r = list(rates); r[9] = 0.60
        cases.append(("hard level out of its band", aims, r, "hard levels between 15 % and 50 %",
                      "2-10"))
        r = rates[::-1]
        a = aims[::-1]
        cases.append(("chapter ends easier than it began", a, r,
                      "sawtooth: each chapter's last 12 levels win less often than its first 12",
                      "chapter 2"))
        for what, a, r, check, named in cases:
            with self.subTest(what):
                failing = self.failing(*chapter(2, a, r))
                self.assertIn(check, failing)
                self.assertIn(named, failing[check])

    def test_first_ten_of_chapter_one_ask_for_ninety(self):
        levels, plan, greedy = chapter(1, ["easy"] * 10, [0.95] * 9 + [0.85])
        verdict, _ = balance.check(levels, plan, greedy)
        self.assertFalse(verdict["1-10"][0])
        self.assertTrue(verdict["1-9"][0])
        self.assertEqual(balance.band_of("1-10", "easy"), (0.90, 1.00))
        self.assertEqual(balance.band_of("1-11", "hard"), (0.15, 0.50))


class ReportTest(unittest.TestCase):
    def test_writes_tables_pictures_and_results_from_summaries(self):
        levels_dir = os.path.join(FIXTURES, "levels", "turn")
        levels = balance.find_levels(levels_dir)
        self.assertIn("2-6", levels)
        aims = {l: ("hard" if l == "2-3" else "easy") for l in levels}
        rates = {l: (0.6 if l == "2-3" else 0.97) for l in levels}  # 2-3 too easy for hard
        with tempfile.TemporaryDirectory() as tmp:
            plan = os.path.join(tmp, "levels.md")
            with open(plan, "w") as f:
                f.write(plan_text(sorted(aims.items())))
            given = os.path.join(tmp, "given.jsonl")
            with open(given, "w") as f:
                for l in levels:
                    for p in balance.POLICIES:
                        f.write(json.dumps(summary(l, p, rates[l] / (1 if p == "greedy" else 3)))
                                + "\n")
            out = os.path.join(tmp, "out")
            args = ["--build", BUILD, "--levels", levels_dir, "--plan", plan, "--out", out,
                    "--from", given, "--strict"]
            with redirect_stderr(io.StringIO()) as err:
                status = balance.main(args)
            self.assertEqual(status, 1, err.getvalue())
            self.assertIn("hard levels between 15 % and 50 %: 2-3", err.getvalue())
            with open(os.path.join(out, "report.md")) as f:
                report = f.read()
            self.assertIn("| 60 | 20 | 3.0 (3) | 10/20/30 | 15-50 | **no** |", report)
            self.assertIn("| 2-1 | easy | 50 moves | 5 | cream 99 | 97 | 32 |", report)
            for c in (1, 2):
                self.assertGreater(os.path.getsize(os.path.join(out, f"chapter-{c}.png")), 5000)
            with open(os.path.join(out, "results.jsonl")) as f:
                self.assertEqual(len(f.read().splitlines()), 2 * len(levels))


if __name__ == "__main__":
    unittest.main(verbosity=1)
