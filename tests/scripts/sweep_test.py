#!/usr/bin/python3
"""The balance sweep: the early-stop rule and its rounds, the bot's game ranges merged into one
run's summary, and a small sweep on two Dask workers on 127.0.0.1, one of them killed midway,
giving byte for byte the report of a plain local run.

    sweep_test.py BUILD_DIR
"""

import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import balance_sweep  # noqa: E402

BUILD = sys.argv[1]
del sys.argv[1:]
BUILD = os.path.abspath(BUILD)
BOT = os.path.join(BUILD, "orchardale-bot")
PYTHON = sys.executable
LIMIT = 240  # seconds any one sweep of these tests may take before it counts as hung

# A few levels of chapter 1: easy ones that stop early, harder ones that may play on.
LEVELS = ("1-2", "1-12", "1-13")


def bot(*args, stdin=""):
    return subprocess.run([BOT, "--levels", os.path.join(ROOT, "levels"), *args], input=stdin,
                          capture_output=True, text=True, timeout=LIMIT)


class EarlyStopRule(unittest.TestCase):
    def test_the_looks_share_the_five_percent(self):
        self.assertAlmostEqual(balance_sweep.strict_z(1), 1.959964, places=5)
        self.assertGreater(balance_sweep.strict_z(4), balance_sweep.strict_z(2))
        self.assertAlmostEqual(balance_sweep.strict_z(4), 2.4977, places=3)

    def test_clear_inside_or_outside_the_band_only(self):
        z = balance_sweep.strict_z()
        for wins, runs, band, clear in [
            (50, 50, (0.60, 1.0), True),    # easy, all won: clearly in
            (50, 50, (0.90, 1.0), False),   # first ten: 50 of 50 is not yet clearly 90 %
            (100, 100, (0.90, 1.0), True),
            (18, 50, (0.30, 0.90), False),  # medium at 36 %: 50 games leave it open ...
            (25, 50, (0.30, 0.90), True),   # ... at 50 % they do not
            (0, 50, (0.15, 0.50), True),    # hard, never won: clearly out
            (48, 50, (0.15, 0.50), True),   # hard, nearly always won: clearly out
            (8, 50, (0.15, 0.50), False),   # on the band's low edge
            (0, 0, (0.05, 1.0), False),     # nothing played
        ]:
            with self.subTest(wins=wins, runs=runs, band=band):
                self.assertEqual(balance_sweep.clear_of(wins, runs, band, z), clear)

    def test_rounds_cover_every_game_once(self):
        for total in (1, 3, 4, 16, 100, 199, 200):
            with self.subTest(total=total):
                games = []
                for r in range(balance_sweep.ROUNDS):
                    first, end = balance_sweep.round_range(total, r)
                    games += range(first, end)
                self.assertEqual(games, list(range(total)))


class GameRanges(unittest.TestCase):
    def test_ranges_in_any_order_summarize_as_one_run(self):
        for player, cuts in [("greedy", (0, 5, 6, 20)), ("regular", (0, 1, 11, 20))]:
            with self.subTest(player=player):
                whole = bot("--quiet", "--level", "1-12", "--runs", "20", "--player", player)
                self.assertEqual(whole.returncode, 0, whole.stderr)
                lines = ""
                for first, end in reversed(list(zip(cuts, cuts[1:]))):
                    part = bot("--quiet", "--level", "1-12", "--player", player, "--first",
                               str(first), "--runs", str(end - first), "--jobs", "2", "--games")
                    self.assertEqual(part.returncode, 0, part.stderr)
                    lines += part.stdout
                merged = bot("--level", "1-12", "--player", player, "--summarize", stdin=lines)
                self.assertEqual(merged.returncode, 0, merged.stderr)
                self.assertEqual(merged.stdout, whole.stdout)

    def test_summarize_refuses_lines_that_are_not_one_run(self):
        part = bot("--quiet", "--level", "1-2", "--runs", "3", "--games")
        self.assertEqual(part.returncode, 0, part.stderr)
        g0, g1, g2 = part.stdout.splitlines()
        for name, text, message in [
            ("nothing", "", "no game lines"),
            ("a game twice", f"{g0}\n{g1}\n{g0}\n", "game 0 given twice"),
            ("a game missing", f"{g0}\n{g2}\n", "game 1 is missing"),
            ("not from zero", f"{g1}\n{g2}\n", "game 0 is missing"),
            ("garbage", f"{g0}\nwins 3\n", "standard input:2: not a game line"),
        ]:
            with self.subTest(name):
                out = bot("--level", "1-2", "--summarize", stdin=text)
                self.assertEqual(out.returncode, 2)
                self.assertIn(message, out.stderr)
                self.assertEqual(out.stdout, "")

    def test_games_beyond_the_seeds_range_are_refused(self):
        out = bot("--level", "1-2", "--first", "99990", "--runs", "20", "--games")
        self.assertEqual(out.returncode, 2)
        self.assertIn("beyond 99999", out.stderr)


def lines_of(stream):
    """A queue of the stream's lines, read on a thread of its own; None at its end."""
    q = queue.Queue()

    def read():
        for line in stream:
            q.put(line)
        q.put(None)
    threading.Thread(target=read, daemon=True).start()
    return q


class Processes:
    """Processes started here, each in a session of its own, all killed at the end."""

    def __init__(self):
        self.started = []

    def start(self, cmd, **kw):
        p = subprocess.Popen(cmd, start_new_session=True, **kw)
        self.started.append(p)
        return p

    def kill(self, p):
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait(timeout=30)
        for stream in (p.stdout, p.stderr):
            if stream:
                stream.close()

    def close(self):
        for p in self.started:
            self.kill(p)


class SweepOnCluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="sweep-test-")
        cls.levels = os.path.join(cls.tmp.name, "levels")
        os.makedirs(os.path.join(cls.levels, "data1"))
        for level in LEVELS:
            c, l = level.split("-")
            shutil.copy(os.path.join(ROOT, "levels", f"data{c}", f"data{l}.txt"),
                        os.path.join(cls.levels, f"data{c}", f"data{l}.txt"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def balance_cmd(self, out, *more):
        return [PYTHON, os.path.join(ROOT, "scripts", "balance.py"), "--build", BUILD,
                "--levels", self.levels, "--out", out, "--runs", "48", "--others", "24",
                *more]

    def report(self, out):
        """results.jsonl and report.md, but the line of what the run cost."""
        with open(os.path.join(out, "results.jsonl"), encoding="utf-8") as f:
            results = f.read()
        with open(os.path.join(out, "report.md"), encoding="utf-8") as f:
            report = re.sub(r"(?m)^This run: .*$", "", f.read())
        return results, report

    def plain(self, name, *more):
        out = os.path.join(self.tmp.name, name)
        run = subprocess.run(self.balance_cmd(out, "--jobs", "2", *more), capture_output=True,
                             text=True, timeout=LIMIT)
        self.assertEqual(run.returncode, 0, run.stderr)
        return self.report(out)

    def test_a_worker_killed_midway_changes_nothing(self):
        expected = self.plain("plain")
        self.assertIn("Stopped early", expected[1])  # the rounds are looked at on workers too
        procs = Processes()
        try:
            import distributed
            scratch = os.path.join(self.tmp.name, "cluster")
            os.makedirs(scratch)
            deadline = time.monotonic() + LIMIT
            scheduler = procs.start([PYTHON, "-m", "distributed.cli.dask_scheduler", "--host",
                                     "127.0.0.1", "--port", "0", "--no-dashboard"], cwd=scratch,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            said = lines_of(scheduler.stderr)
            address = None
            while address is None:
                line = said.get(timeout=max(1, deadline - time.monotonic()))
                self.assertIsNotNone(line, "the scheduler did not start")
                m = re.search(r"Scheduler at:\s*(tcp://\S+)", line)
                address = m and m.group(1)
            self.assertTrue(address.startswith("tcp://127.0.0.1:"), address)
            workers = [procs.start([PYTHON, "-m", "distributed.cli.dask_worker", address,
                                    "--host", "127.0.0.1", "--nthreads", "1", "--no-nanny",
                                    "--no-dashboard", "--local-directory", scratch,
                                    "--death-timeout", "60"],
                                   cwd=scratch, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL) for _ in range(2)]
            with distributed.Client(address, timeout=60) as client:
                client.wait_for_workers(2, timeout=60)
            out = os.path.join(self.tmp.name, "cluster-out")
            sweep = procs.start(self.balance_cmd(out, "--scheduler", address), text=True,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            lines = lines_of(sweep.stderr)
            # Kill one worker, and the bot it runs, once the first runs are in.
            stderr = []
            while True:
                line = lines.get(timeout=max(1, deadline - time.monotonic()))
                self.assertIsNotNone(line, "the sweep ended before any progress: "
                                     + "".join(stderr))
                stderr.append(line)
                m = re.match(r"\s*(\d+)/(\d+) ", line)
                if m:
                    self.assertLess(int(m.group(1)), int(m.group(2)), "no run left to lose")
                    break
            self.assertIsNone(sweep.poll())
            procs.kill(workers[0])
            while (line := lines.get(timeout=max(1, deadline - time.monotonic()))) is not None:
                stderr.append(line)
            self.assertEqual(sweep.wait(timeout=LIMIT), 0, "".join(stderr))
            self.assertEqual(self.report(out), expected)
        finally:
            procs.close()

    def test_a_full_run_on_a_local_cluster_is_the_plain_full_run(self):
        expected = self.plain("plain-full", "--full")
        out = os.path.join(self.tmp.name, "local-cluster-full")
        run = subprocess.run(self.balance_cmd(out, "--full", "--local-cluster", "2"),
                             capture_output=True, text=True, timeout=LIMIT)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(self.report(out), expected)
        self.assertNotIn("Stopped early", expected[1])


if __name__ == "__main__":
    unittest.main(verbosity=2)
