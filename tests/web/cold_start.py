#!/usr/bin/env python3
"""Measures the browser edition's cold start on emulated links (a measurement, not a test): a
fresh headless chromium as the phone (390 x 844, ratio 3, touch) opens the page served as
scripts/serve-web.py serves it, over a link the DevTools protocol slows
(Network.emulateNetworkConditions), and reports when the loading art showed, when the game
started, when the home scene showed, when the menus and chapter 1 were all there and when the
later package had arrived (ms after the page began loading), with the bytes sent before each.

Usage: cold_start.py BUILD_WEB_DIR [--runs N]
Prints one line a link and run, then the median of each link as a table row (Markdown)."""
import argparse
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import HEIGHT, WIDTH, serve, turn  # noqa: E402
from cdp import Browser, BrowserUnavailable  # noqa: E402

LINKS = [("10 Mbit/s, 40 ms", 10e6, 40), ("1.6 Mbit/s, 150 ms", 1.6e6, 150)]
MOMENTS = ["artAt", "startedAt", "homeAt", "coreAt", "laterAt"]


def measure(url, bits, latency):
    b = Browser(WIDTH, HEIGHT)
    try:
        b.call("Page.enable")
        b.call("Network.enable")
        b.call("Network.setCacheDisabled", cacheDisabled=True)
        b.call("Network.emulateNetworkConditions", offline=False, latency=latency,
               downloadThroughput=bits / 8, uploadThroughput=bits / 8)
        turn(b, WIDTH, HEIGHT, 3, False)
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        b.call("Page.navigate", url=url)
        b.wait_for("window.orchardale && orchardale.laterAt !== null && orchardale.homeAt !== null"
                   " && orchardale.artAt !== null && orchardale.coreAt !== undefined", 120, "the home scene and the later package")
        at = b.evaluate("({artAt: orchardale.artAt, startedAt: orchardale.startedAt, "
                        "homeAt: orchardale.homeAt, coreAt: orchardale.coreAt, "
                        "laterAt: orchardale.laterAt})")
        # What had arrived by each moment, as sent (compressed where it was).
        entries = b.evaluate("performance.getEntriesByType('resource').concat("
                             "performance.getEntriesByType('navigation')).map(function(e){"
                             "return [e.responseEnd, e.transferSize]})")
        sent = {k: sum(s for end, s in entries if end <= at[k] + 1) for k in MOMENTS}
        return at, sent
    finally:
        b.close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--runs", type=int, default=3)
    args = p.parse_args()
    server = serve(os.path.abspath(args.build))
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    rows = []
    try:
        for name, bits, latency in LINKS:
            runs = []
            for i in range(args.runs):
                at, sent = measure(url, bits, latency)
                runs.append((at, sent))
                print(f"{name} run {i + 1}: " + json.dumps(
                    {k: [round(at[k]), sent[k]] for k in MOMENTS}), flush=True)
                time.sleep(0.5)
            med = {k: statistics.median(r[0][k] for r in runs) for k in MOMENTS}
            mb = {k: statistics.median(r[1][k] for r in runs) / 1e6 for k in MOMENTS}
            rows.append(f"| {name} | {med['artAt'] / 1000:.2f} s | {med['startedAt'] / 1000:.2f} s"
                        f" ({mb['startedAt']:.2f} MB) | {med['homeAt'] / 1000:.2f} s "
                        f"({mb['homeAt']:.2f} MB) | {med['coreAt'] / 1000:.2f} s "
                        f"({mb['coreAt']:.2f} MB) | {med['laterAt'] / 1000:.2f} s "
                        f"({mb['laterAt']:.2f} MB) |")
    except BrowserUnavailable as e:
        print(f"cold_start: chromium cannot start here: {e}")
        return 77
    finally:
        server.shutdown()
    print("| link | loading art | game starts | home scene | chapter 1 playable | background in |")
    print("|---|---|---|---|---|---|")
    print("\n".join(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
