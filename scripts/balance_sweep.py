"""Playing the balance report's games: (level, player, range of games) tasks on local threads or
on Dask distributed workers, each level played in rounds that may stop early once its verdict
is clear (a sequential test), the rounds' games merged in a fixed order into the bot's own
summary. docs/balance/README.md tells the test, the cluster and what a worker needs.
"""

import json
import math
import queue
import statistics
import subprocess
import sys
import tempfile

ROUNDS = 4         # looks at a level's games: after 1/4, 2/4, 3/4 and all of them
LOOK_LEVEL = 0.05  # chance, over all looks together, that a stopped level is on the wrong side


def strict_z(rounds=ROUNDS, level=LOOK_LEVEL):
    """The normal quantile of each early look's interval: the 5 % shared among the looks
    (Bonferroni), so that all of a level's intervals hold together at 95 %."""
    return statistics.NormalDist().inv_cdf(1 - level / rounds / 2)


def wilson(wins, runs, z):
    if runs <= 0:
        return 0.0, 1.0
    p, z2 = wins / runs, z * z
    centre = (p + z2 / (2 * runs)) / (1 + z2 / runs)
    half = z * math.sqrt(p * (1 - p) / runs + z2 / (4 * runs * runs)) / (1 + z2 / runs)
    return max(0.0, centre - half), min(1.0, centre + half)


def clear_of(wins, runs, band, z):
    """The interval at z lies wholly inside the band (low, high) or wholly outside it."""
    lo, hi = wilson(wins, runs, z)
    inside = band[0] - 1e-9 <= lo and hi <= band[1] + 1e-9
    return inside or hi < band[0] or lo > band[1]


def round_range(total, r, rounds=ROUNDS):
    """Games [first, end) of round r of a run of total games."""
    return total * r // rounds, total * (r + 1) // rounds


# --- one task: a range of games, as the bot's game lines


def play_range(bot, levels, level, player, seed, first, count):
    """The bot's lines of games first .. first + count - 1 (pure: the same wherever it runs)."""
    cmd = [bot, "--quiet", "--level", level, "--levels", levels, "--seed", str(seed),
           "--player", player, "--first", str(first), "--runs", str(count), "--games"]
    try:
        out = subprocess.run(cmd, capture_output=True, text=True)
    except OSError as e:
        raise RuntimeError(f"{bot}: {e.strerror}") from None
    if out.returncode != 0:
        raise RuntimeError(f"level {level} ({player}, games {first}-{first + count - 1}): "
                           f"{out.stderr.strip()}")
    return out.stdout


def play_whole(bot, levels, level, player, seed, runs):
    """The bot's summary of a whole run (the report's games as one bot run)."""
    cmd = [bot, "--quiet", "--level", level, "--levels", levels, "--runs", str(runs), "--seed",
           str(seed), "--player", player]
    out = subprocess.run(cmd, capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError(f"level {level} ({player}): {out.stderr.strip()}")
    return out.stdout


def wins_of(lines):
    """(wins, games) of game lines ("game INDEX STARTED WON ...")."""
    wins = games = 0
    for line in lines.splitlines():
        parts = line.split()
        if len(parts) > 3 and parts[0] == "game":
            games += 1
            wins += parts[3] == "1"
    return wins, games


def summarize(bot, level, player, seed, parts):
    """The bot's summary of the games of the parts, merged in game order."""
    text = "".join(parts[k] for k in sorted(parts))
    out = subprocess.run([bot, "--level", level, "--player", player, "--seed", str(seed),
                          "--summarize"], input=text, capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError(f"level {level} ({player}): {out.stderr.strip()}")
    return json.loads(out.stdout)


# --- where tasks run


class ThreadRunner:
    """Tasks as local bot runs, J at a time."""

    def __init__(self, jobs):
        import concurrent.futures
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs))
        self.where = f"with {max(1, jobs)} at a time"

    def submit(self, key, fn, *a):
        return self.pool.submit(fn, *a)

    def close(self):
        self.pool.shutdown(cancel_futures=True)


class DaskRunner:
    """Tasks on the workers of a Dask scheduler (or of a cluster started here on 127.0.0.1).
    A worker lost mid-task costs nothing: the scheduler runs its tasks again elsewhere, and a
    task's games are the same wherever it runs."""

    def __init__(self, scheduler=None, local_workers=0):
        try:
            import cloudpickle
            import distributed
        except ImportError:
            sys.exit("balance: --scheduler and --local-cluster need Debian's python3-distributed")
        # The workers need not find this script: its task goes to them by value.
        cloudpickle.register_pickle_by_value(sys.modules[__name__])
        self.cluster = self.scratch = None
        if local_workers:
            self.scratch = tempfile.TemporaryDirectory(prefix="balance-workers-")
            self.cluster = distributed.LocalCluster(
                n_workers=local_workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                scheduler_port=0, dashboard_address=None, protocol="tcp",
                local_directory=self.scratch.name)
            scheduler = self.cluster.scheduler_address
        try:
            self.client = distributed.Client(scheduler, timeout=30)
        except (OSError, TimeoutError) as e:
            self.close()
            sys.exit(f"balance: cannot reach the scheduler at {scheduler}: {e}")
        workers = len(self.client.scheduler_info()["workers"])
        self.where = f"on {workers} Dask workers at {scheduler}"

    def submit(self, key, fn, *a):
        return self.client.submit(fn, *a, key=key, pure=False)

    def close(self):
        if getattr(self, "client", None) is not None:
            self.client.close()
            self.client = None
        if self.cluster is not None:
            self.cluster.close()
            self.cluster = None
        if self.scratch is not None:
            self.scratch.cleanup()
            self.scratch = None


# --- the sweep


def sweep(runner, progress, bot, worker_bot, levels_dir, worker_levels, seed, runs, band_of,
          full, whole=False):
    """Summaries {(level, player): summary} and the levels stopped early {level: round}.

    runs: [(level, player, games)]; band_of(level): [(player, (low, high))], the players whose
    rates decide the level's verdict and their bands. full: play every round. whole: each
    (level, player) as one bot run (the local full report, as one bot run has always made it).
    """
    done_q = queue.Queue()
    pending = {}

    def submit(task, fn, *a):
        key = "balance-" + "-".join(map(str, task))
        f = runner.submit(key, fn, *a)
        pending[f] = task
        f.add_done_callback(done_q.put)

    summaries, stopped = {}, {}
    if whole:
        for level, player, games in runs:
            submit((level, player, 0, games), play_whole, worker_bot, worker_levels, level,
                   player, seed, games)
    by_level = {}
    for level, player, games in runs:
        by_level.setdefault(level, []).append((player, games))
    parts = {}     # (level, player) -> {first: lines}
    waiting = {}   # level -> tasks of its current round not done
    current = {}   # level -> its round being played

    def start_round(level, r):
        current[level], waiting[level] = r, 0
        for player, games in by_level[level]:
            first, end = round_range(games, r)
            if end > first:
                waiting[level] += 1
                submit((level, player, first, end - first), play_range, worker_bot,
                       worker_levels, level, player, seed, first, end - first)
        if not waiting[level] and r + 1 < ROUNDS:
            start_round(level, r + 1)

    if not whole:
        for level in by_level:
            if full:
                for r in range(ROUNDS):
                    start_round(level, r)
                waiting[level] = math.inf  # every round already asked for
            else:
                start_round(level, 0)
    z = strict_z()
    try:
        while pending:
            f = done_q.get()
            task = pending.pop(f)
            level, player, first, count = task
            result = f.result()
            progress.step(f"{level} {player}")
            if whole:
                summaries[(level, player)] = json.loads(result)
                continue
            parts.setdefault((level, player), {})[first] = result
            if full:
                continue
            waiting[level] -= 1
            if waiting[level]:
                continue
            r = current[level]
            if r + 1 >= ROUNDS:
                continue
            decided = True
            for p, band in band_of(level):
                wins = games = 0
                for lines in parts.get((level, p), {}).values():
                    w, g = wins_of(lines)
                    wins, games = wins + w, games + g
                decided = decided and clear_of(wins, games, band, z)
            if decided:
                stopped[level] = r + 1
                progress.skip(sum(1 for pl, g in by_level[level] for k in range(r + 1, ROUNDS)
                                  if round_range(g, k)[1] > round_range(g, k)[0]))
            else:
                start_round(level, r + 1)
    except (RuntimeError, OSError) as e:
        runner.close()
        sys.exit(f"balance: {e}")
    except Exception as e:  # a task lost on every worker it was given to, and the like
        runner.close()
        sys.exit(f"balance: {type(e).__name__}: {e}")
    if not whole:
        for (level, player), p in sorted(parts.items()):
            try:
                summaries[(level, player)] = summarize(bot, level, player, seed, p)
            except RuntimeError as e:
                sys.exit(f"balance: {e}")
    return summaries, stopped


def task_count(runs, whole):
    if whole:
        return len(runs)
    return sum(1 for _, _, g in runs for r in range(ROUNDS)
               if round_range(g, r)[1] > round_range(g, r)[0])

