#!/usr/bin/env python3
"""The browser edition in a real browser: serve the built page on the loopback address, open it
in headless chromium at a phone's size with touch, wait for the home scene, switch the sound off,
tap Play, open level 1-1, make the lesson's swipe, check the board's picture and the moves
counter, hide the page (the game stands still) and show it again, reload and find the sound
switch (kept in the browser's storage) still off.

Usage: browser_test.py BUILD_WEB_DIR [--screens DIR] [--report FILE]
Exit status 0 passed, 77 skipped (chromium cannot start here), 1 failed."""
import argparse
import functools
import http.server
import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, BrowserUnavailable  # noqa: E402
from png import read_png, region_difference, region_mean  # noqa: E402

WIDTH, HEIGHT = 390, 844
SKIP = 77


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Page:
    def __init__(self, browser):
        self.b = browser

    def probe(self):
        return self.b.evaluate("window.orchardale && window.orchardale.probe && "
                               "Module._orch_probe ? orchardale.probe() : null") or {}

    def wait_scene(self, scene, timeout=15):
        self.b.wait_for(f"(function(){{try{{return orchardale.probe().scene==='{scene}'}}"
                        f"catch(e){{return false}}}})()", timeout, f"the {scene} scene")

    def point(self, name, timeout=5):
        return self.b.wait_for(f"(function(){{try{{return orchardale.point('{name}')}}"
                               f"catch(e){{return null}}}})()", timeout, f"'{name}' on screen")

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.b.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, name):
        x, y = self.point(name)
        self.touch("touchStart", x, y)
        time.sleep(0.05)
        self.touch("touchEnd", x, y)

    def swipe(self, a, b, steps=8):
        self.touch("touchStart", *a)
        for i in range(1, steps + 1):
            t = i / steps
            time.sleep(0.016)
            self.touch("touchMove", a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        self.touch("touchEnd", *b)

    def tap_until(self, name, scene, tries=3):
        """Taps `name` until `scene` runs (a tap during an entry animation may not count)."""
        for attempt in range(tries):
            self.tap(name)
            try:
                self.wait_scene(scene, 5 if attempt < tries - 1 else 15)
                return
            except AssertionError:
                if attempt == tries - 1:
                    raise

    def open(self, url):
        self.b.call("Page.navigate", url=url)
        self.b.wait_for("window.orchardale && window.orchardale.homeAt !== null", 30,
                        "the home scene after loading")
        return self.b.evaluate("orchardale.homeAt")


def run(args):
    server = serve(os.path.abspath(args.build))
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    report = {}
    try:
        browser = Browser(WIDTH, HEIGHT)
    except BrowserUnavailable as e:
        print(f"browser test: SKIPPED: {e}")
        return SKIP
    try:
        b = browser
        b.call("Page.enable")
        b.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
               deviceScaleFactor=1, mobile=True)
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        page = Page(b)
        report["home_ms"] = round(page.open(url))
        report["started_ms"] = round(b.evaluate("orchardale.startedAt"))
        time.sleep(2.2)
        report["fps"] = round(b.evaluate("orchardale.fps"), 1)
        report["download_bytes"] = sum(os.path.getsize(os.path.join(args.build, f))
                                       for f in ("orchardale.js", "orchardale.wasm",
                                                 "orchardale.data", "orchardale-page.js",
                                                 "index.html"))
        home = read_png(b.screenshot(args.screens and os.path.join(args.screens, "web-home-390x844.png")))
        assert home[0] == WIDTH and home[1] == HEIGHT, f"screenshot is {home[0]} x {home[1]}"
        centre = region_mean(home, WIDTH * 0.2, HEIGHT * 0.3, WIDTH * 0.8, HEIGHT * 0.7)
        assert sum(centre) > 120, f"the home scene looks black: {centre}"

        # The sound switch is kept in the browser's storage.
        page.tap("sound")
        b.wait_for("localStorage.getItem('datasound') === '0'", 5, "the sound switch stored off")

        page.tap_until("play", "chapters")
        time.sleep(0.5)  # the list settles
        page.tap_until("chapter1", "levels")
        time.sleep(0.3)
        page.tap("level1")
        page.wait_scene("game", 20)
        b.wait_for("orchardale.probe().state === 1 && orchardale.probe().moves !== undefined", 15,
                   "level 1-1 in play")
        time.sleep(0.6)
        moves_before = page.probe()["moves"]
        a, c = page.point("cell50"), page.point("cell41")
        cell = abs(a[1] - c[1])
        before = read_png(b.screenshot(args.screens and os.path.join(args.screens, "web-level-1-1-390x844.png")))
        board = (min(a[0], c[0]) - cell, min(a[1], c[1]) - cell * 0.5,
                 max(a[0], c[0]) + cell, max(a[1], c[1]) + cell * 0.5)
        assert sum(region_mean(before, *board)) > 60, "the board region is black"

        # The lesson: the piece in cell 50 up onto cell 41.
        page.swipe(a, c)
        b.wait_for(f"orchardale.probe().moves !== {json.dumps(moves_before)}", 5,
                   "the moves counter to count the swap")
        moves_after = page.probe()["moves"]
        assert int(moves_after) == int(moves_before) - 1, f"moves {moves_before} -> {moves_after}"
        time.sleep(1.0)
        after = read_png(b.screenshot(args.screens and os.path.join(args.screens, "web-after-swipe-390x844.png")))
        diff = region_difference(before, after, *board)
        assert diff > 8, f"the board did not change where the lesson's pieces were ({diff:.1f})"
        report["moves"] = f"{moves_before} -> {moves_after}"

        # Out of sight the game stands still; back in sight it goes on.
        b.evaluate("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                   "document.dispatchEvent(new Event('visibilitychange'))")
        time.sleep(0.3)
        hidden_from = page.probe()["frames"]
        time.sleep(0.5)
        hidden_to = page.probe()["frames"]
        assert hidden_to - hidden_from <= 1, f"{hidden_to - hidden_from} frames ran while hidden"
        b.evaluate("Object.defineProperty(document, 'hidden', {value: false, configurable: true});"
                   "document.dispatchEvent(new Event('visibilitychange'))")
        time.sleep(1.0)
        assert page.probe()["frames"] - hidden_to >= 10, "the game did not go on when shown again"

        # Reload: the store kept the switch; the home scene shows it off again.
        b.call("Page.reload", ignoreCache=False)
        report["home_ms_reload"] = round(b.wait_for(
            "window.orchardale && window.orchardale.homeAt", 30, "the home scene after reloading"))
        assert b.evaluate("localStorage.getItem('datasound')") == "0", "the store lost the switch"
        sound_on = b.evaluate("Module._orch_probe && orchardale.probe().scene === 'home'")
        assert sound_on, "not on the home scene after reloading"
    except Exception:
        shot = os.path.join(args.report_dir, "browser-test-failure.png")
        try:
            b.screenshot(shot)
            print(f"browser test: the page at the failure: {shot}; probe {Page(b).probe()}")
        except Exception:
            pass
        raise
    finally:
        browser.close()
        server.shutdown()
    print("browser test: " + json.dumps(report))
    if args.report:
        with open(args.report, "w") as f:
            json.dump(report, f, indent=1)
    return 0


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--screens")
    p.add_argument("--report")
    args = p.parse_args()
    args.report_dir = os.path.abspath(args.build)
    try:
        return run(args)
    except AssertionError as e:
        print(f"browser test: FAILED: {e}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
