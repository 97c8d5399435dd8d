#!/usr/bin/python3
"""The balance report: the plan table it reads (and its complaints), the 95 % intervals and the
band rule on them, every check on small chapters made to break one rule each, the design
statistics on small made-up levels, and a whole report from given bot summaries.

    balance_test.py BUILD_DIR FIXTURE_DIR
"""

import copy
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
import balance_design  # noqa: E402

BUILD, FIXTURES = sys.argv[1], sys.argv[2]
del sys.argv[1:]

# So many games that an interval is as narrow as the rate itself: the checks on rates alone.
MANY = 100000


def plan_text(rows):
    lines = ["# Levels", "", "<!-- plan -->", "| level | aim | idea |", "|---|---|---|"]
    lines += [f"| {level} | {aim} | something |" for level, aim in rows]
    lines += ["<!-- end of plan -->", ""]
    return "\n".join(lines)


def summary(level, player, rate, runs=100, limit="moves", stars=(10, 20, 30)):
    wins = round(runs * rate)
    return {"level": level, "policy": player, "seed": 1, "runs": runs, "wins": wins,
            "win_rate": round(rate, 3), "limit": limit,
            "left_at_win": {"mean": 3.0, "q1": 1.0, "median": 3.0, "q3": 5.0},
            "score_mean": 9000.0, "stars": {"1": stars[0], "2": stars[1], "3": stars[2]},
            "stalled_turns": 0, "stalled_seeds": [], "moves_mean": 20.0, "refused_swaps": 0,
            "frames_mean": 1500.0}


def chapter(c, aims, rates, runs=MANY):
    """levels, plan and {player: {level: summary}} of one chapter; every player wins alike, and
    every regular win has the stars the report asks for (half two or more, a quarter three)."""
    levels = [f"{c}-{i + 1}" for i in range(len(aims))]
    plan = {l: {"level": l, "aim": a} for l, a in zip(levels, aims)}
    by_player = {}
    for p in balance.PLAYERS:
        by_player[p] = {}
        for l, r in zip(levels, rates):
            w = round(runs * r)
            by_player[p][l] = summary(l, p, r, runs, stars=(w - w // 2, w // 2 - w // 4, w // 4))
    return levels, plan, by_player


def a_good_chapter(c):
    """24 levels: climbs of medium levels to a hard level, each followed by a relief, the
    chapter ending lower than it began."""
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


class IntervalTest(unittest.TestCase):
    def test_wilson_intervals(self):
        # (wins, games, low, high), to four places.
        cases = [
            (0, 10, 0.0, 0.2775),
            (10, 10, 0.7225, 1.0),
            (1, 10, 0.0179, 0.4042),
            (50, 100, 0.4038, 0.5962),
            (98, 100, 0.9300, 0.9945),
            (70, 200, 0.2873, 0.4184),
            (0, 0, 0.0, 1.0),  # no games: nothing is known
        ]
        for wins, runs, low, high in cases:
            with self.subTest(f"{wins}/{runs}"):
                lo, hi = balance.wilson(wins, runs)
                self.assertAlmostEqual(lo, low, places=4)
                self.assertAlmostEqual(hi, high, places=4)

    def test_a_level_is_in_band_when_its_interval_is(self):
        # (wins, games, band, in band): the rate alone inside the band is not enough.
        cases = [
            (160, 200, (0.30, 0.90), True),
            (175, 200, (0.30, 0.90), False),   # 87.5 %, but the interval reaches 91.5 %
            (70, 200, (0.15, 0.50), True),
            (32, 200, (0.15, 0.50), False),    # 16 %, the interval reaches down to 11.6 %
            (70, 100, (0.15, 0.50), False),    # above it altogether
            (200, 200, (0.60, 1.00), True),    # every game won: the easy band's top is 100 %
            (194, 200, (0.90, 1.00), True),    # the first ten levels' 90 %
            (95, 100, (0.90, 1.00), False),    # 95 % of 100 games does not show 90 %
        ]
        for wins, runs, band, expected in cases:
            with self.subTest(f"{wins}/{runs} in {band}"):
                s = {"wins": wins, "runs": runs}
                self.assertEqual(balance.inside(s, band), expected)

    def test_bands_by_aim_and_place(self):
        self.assertEqual(balance.band_of("1-10", "easy"), (0.90, 1.00))
        self.assertEqual(balance.band_of("1-11", "hard"), (0.15, 0.50))
        self.assertEqual(balance.band_of("2-1", "easy"), (0.60, 1.00))
        self.assertEqual(balance.band_of("1-3", "medium"), (0.90, 1.00))  # 90 % whatever the aim


class ChecksTest(unittest.TestCase):
    def failing(self, levels, plan, by_player):
        _, results = balance.check(levels, plan, by_player)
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
        cases.append(("unwinnable", aims, r,
                      "the regular player wins every level in at least 5 % (interval)", "2-8"))
        a = list(aims); a[5] = "hard"
        cases.append(("two hard in a row", a, rates, "no two hard levels in a row", "2-5 and 2-6"))
        r = list(rates); r[9] = 0.80
        cases.append(("hard level above the level before it", aims, r,
                      "sawtooth: each hard level wins less often than the level before and after "
                      "it", "2-10"))
        r = list(rates); r[9] = 0.60
        cases.append(("hard level out of its band", aims, r,
                      "hard levels between 15 % and 50 % (interval)", "2-10"))
        r = list(rates); r[11], r[13] = 0.70, 0.80
        cases.append(("medium levels falling away from the hard one", aims, r,
                      "the medium levels between two hard levels climb toward the next hard one "
                      "(the last wins less often than the first)", "2-12 to 2-14"))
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

    def test_the_interval_decides_not_the_rate(self):
        # 2-10 is hard at 48 %: inside the band by its rate, out of it on 100 games.
        aims, rates = a_good_chapter(2)
        rates = list(rates)
        rates[9] = 0.48
        for runs, holds in ((MANY, True), (100, False)):
            with self.subTest(runs=runs):
                levels, plan, by_player = chapter(2, aims, rates)
                by_player["regular"]["2-10"] = summary("2-10", "regular", 0.48, runs)
                verdict, _ = balance.check(levels, plan, by_player)
                self.assertEqual(verdict["2-10"][0], holds)

    def test_first_ten_of_chapter_one_ask_for_ninety_of_new_and_regular(self):
        levels, plan, by_player = chapter(1, ["easy"] * 10, [0.97] * 10)
        by_player["new"]["1-4"] = summary("1-4", "new", 0.85, MANY)
        by_player["regular"]["1-7"] = summary("1-7", "regular", 0.88, MANY)
        failing = self.failing(levels, plan, by_player)
        self.assertIn("1-4", failing["chapter 1 levels 1-10 at least 90 % for the new player "
                                     "(interval)"])
        self.assertIn("1-7", failing["chapter 1 levels 1-10 at least 90 % for the regular "
                                     "player (interval)"])
        self.assertNotIn("1-7", failing["chapter 1 levels 1-10 at least 90 % for the new player "
                                        "(interval)"])

    def test_each_aim_falls_from_chapter_to_chapter(self):
        aims, rates = a_good_chapter(1)
        l1, p1, b1 = chapter(1, aims, rates)
        l2, p2, b2 = chapter(2, aims, [r - 0.03 for r in rates])
        l3, p3, b3 = chapter(3, aims, [r - 0.06 for r in rates])
        _, _, b3b = chapter(3, aims, [r - 0.06 if a != "hard" else r - 0.02
                                        for r, a in zip(rates, aims)])
        name = "each aim's mean win rate falls from chapter to chapter"
        for what, third, holds in (("falling", b3, True), ("hard rises in chapter 3", b3b, False)):
            with self.subTest(what):
                levels = l1 + l2 + l3
                plan = {**p1, **p2, **p3}
                by_player = {p: {**b1[p], **b2[p], **third[p]} for p in balance.PLAYERS}
                failing = self.failing(levels, plan, by_player)
                self.assertEqual(name not in failing, holds, failing.get(name))
                if not holds:
                    self.assertIn("hard: chapter 3", failing[name])

    def test_stars_mean_skill(self):
        aims, rates = a_good_chapter(2)
        name_start = "stars mean skill"
        for what, share3, share2, holds in (("as asked", 0.25, 0.5, True),
                                            ("every win three stars", 1.0, 1.0, False),
                                            ("never three", 0.0, 0.5, False)):
            with self.subTest(what):
                levels, plan, by_player = chapter(2, aims, rates)
                for l, s in by_player["regular"].items():
                    w = s["wins"]
                    three, two = round(w * share3), round(w * share2)
                    s["stars"] = {"1": w - two, "2": two - three, "3": three}
                failing = self.failing(levels, plan, by_player)
                self.assertEqual(not any(n.startswith(name_start) for n in failing), holds)

    def test_timed_levels_are_checked_with_the_regular_players_thought(self):
        aims, rates = a_good_chapter(2)
        levels, plan, by_player = chapter(2, aims, rates)
        by_player["regular"]["2-3"] = summary("2-3", "regular", 0.40, MANY, limit="seconds")
        by_player["greedy"]["2-3"] = summary("2-3", "greedy", 0.95, MANY, limit="seconds")
        failing = self.failing(levels, plan, by_player)
        self.assertIn("2-3", failing["timed levels in band with the regular player's thinking "
                                     "time (1 levels)"])


def dump(**over):
    """A level as `orchardale-level dump` prints it: a plain 9 x 9 of 20 moves asking for 30 red,
    with what `over` changes."""
    d = {"flag_mode_move": True, "num_usr_movetime": 20, "num_target_score": 0, "XX_SIZE": 5,
         "flag_brick_y": False, "num_target_fruit0": 0, "num_target_fruit1": 0,
         "list_fruit_points": [], "num_target_candy0": 30, "num_target_candy1": 0,
         "num_target_candy2": 0, "num_target_candy3": 0, "num_target_cream": 0,
         "num_target_king": 0, "invisible": [], "door": [], "stick_right": [], "stick_down": [],
         "distop": [], "timer": []}
    for k in ("brick1", "brick2", "lock1", "lock2", "ice1", "ice2", "cream1", "cream2", "cream3",
              "cream4", "cream5", "virus", "virus_shooter", "cat1", "cat2", "wx1", "wx2"):
        d[f"list_{k}"] = []
    d.update(over)
    return d


class DesignStatisticsTest(unittest.TestCase):
    def failing(self, dumps, texts=None, plan=None):
        levels = sorted(dumps, key=balance.level_key)
        texts = texts or {l: l.encode() for l in levels}
        _, results = balance_design.statistics(levels, dumps, texts, plan or {})
        return {name: detail for name, ok, detail in results if not ok}

    def shaped(self, n):
        return {"invisible": [n]}  # a board of its own

    def test_each_bad_design_is_found(self):
        base = {f"1-{i}": dump(**self.shaped(i)) for i in range(1, 7)}
        base["1-2"]["list_ice2"] = [40]
        base["1-3"]["list_lock1"] = [41]
        cases = [
            ("a plain board too many", {"1-1": dump(), "1-2": dump(list_ice2=[40]),
                                        "1-3": dump(list_lock1=[3])},
             "at most a third of the levels a plain full 9 × 9 (3 of 6)", "3 plain"),
            ("two levels with one layout", {"1-4": dump(**self.shaped(2), list_ice2=[40])},
             "no two levels share a layout", "1-2 = 1-4"),
            ("a colour goal of 120", {"1-5": dump(**self.shaped(5), num_target_candy0=120)},
             "goal counts a player can take in (at most 99 of a kind)", "1-5 (120)"),
            ("12 moves", {"1-6": dump(**self.shaped(6), num_usr_movetime=12)},
             "move budgets 15-35 (relief score levels at least 12)", "1-6 (12)"),
            ("a timer bomb that cannot go off",
             {"1-6": dump(**self.shaped(6), timer=[[30, 18]])},
             "timer bombs can go off (start at most the moves - 3)", "1-6 (bomb at 18 on 20"),
        ]
        for what, change, check, named in cases:
            with self.subTest(what):
                dumps = copy.deepcopy(base)
                dumps.update(change)
                failing = self.failing(dumps)
                self.assertIn(check, failing)
                self.assertIn(named, failing[check])
        self.assertEqual(self.failing(base), {})

    def test_the_same_file_twice_and_a_score_relief_of_twelve_moves(self):
        dumps = {"1-1": dump(**self.shaped(1), num_usr_movetime=12, num_target_candy0=0),
                 "1-2": dump(**self.shaped(2))}
        texts = {"1-1": b"same", "1-2": b"same"}
        failing = self.failing(dumps, texts, plan={"1-1": {"aim": "relief"}})
        self.assertIn("1-1 = 1-2", failing["no two level files are the same"])
        self.assertNotIn("move budgets 15-35 (relief score levels at least 12)", failing)

    def test_elements_are_counted_where_they_first_come(self):
        dumps = {"1-1": dump(**self.shaped(1), list_ice2=[40]),
                 "1-2": dump(**self.shaped(2), list_ice2=[40], stick_down=[30]),
                 "2-1": dump(**self.shaped(3), list_ice2=[41]),
                 "2-2": dump(**self.shaped(4), list_cat1=[20], flag_mode_move=False)}
        lines, results = balance_design.statistics(sorted(dumps, key=balance.level_key), dumps,
                                                   {l: l.encode() for l in dumps}, {})
        text = "\n".join(lines)
        self.assertIn("| 1 | ice, one layer (1-1), shaped board (1-1), lower walls (1-2) | 3 |",
                      text)
        self.assertIn("| 2 | small creature (2-2), time limit (2-2) | 2 |", text)
        self.assertTrue(all(ok for name, ok, _ in results if name.startswith("every chapter")))
        dumps["2-2"] = dump(**self.shaped(4), list_ice2=[20])
        _, results = balance_design.statistics(sorted(dumps, key=balance.level_key), dumps,
                                               {l: l.encode() for l in dumps}, {})
        failed = {name: detail for name, ok, detail in results if not ok}
        self.assertIn("chapter 2 (0)", failed["every chapter brings in at least 2 elements"])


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
                    for p in balance.PLAYERS:
                        runs = 200 if p == "regular" else 100
                        f.write(json.dumps(summary(l, p, rates[l] / (1 if p == "regular" else 2),
                                                   runs)) + "\n")
            out = os.path.join(tmp, "out")
            args = ["--build", BUILD, "--levels", levels_dir, "--plan", plan, "--out", out,
                    "--from", given, "--strict"]
            with redirect_stderr(io.StringIO()) as err:
                status = balance.main(args)
            self.assertEqual(status, 1, err.getvalue())
            self.assertIn("hard levels between 15 % and 50 % (interval): 2-3 (60 [53-67])",
                          err.getvalue())
            with open(os.path.join(out, "report.md")) as f:
                report = f.read()
            self.assertIn("| 2-3 | hard | 20 moves | 5 | score | 30 [22-40] | 30 [22-40] | "
                          "**60 [53-67]** | 30 [22-40] | 3.0 (3) | 10/20/30 | 15-50 | **no** |",
                          report)
            self.assertIn("| 2-1 | easy | 50 moves | 5 | cream 99 | 48 [38-58] |", report)
            self.assertIn("| hard | regular | - | 60 |", report)
            self.assertIn("### Elements brought in, by chapter", report)
            for c in (1, 2):
                self.assertGreater(os.path.getsize(os.path.join(out, f"chapter-{c}.png")), 5000)
            with open(os.path.join(out, "results.jsonl")) as f:
                self.assertEqual(len(f.read().splitlines()), len(balance.PLAYERS) * len(levels))


if __name__ == "__main__":
    unittest.main(verbosity=1)
