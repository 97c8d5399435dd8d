#!/usr/bin/env python3
"""The browser edition in a real browser: serve the built page on the loopback address as
scripts/serve-web.py does (precompressed files with Content-Encoding), open it in headless
chromium at a phone's size with touch, wait for the home scene, switch the sound off, tap Play,
open level 1-1, make the lesson's swipe, check the board's picture and the moves counter, hide
the page (the game stands still) and show it again, reload and find the sound switch (kept in the
browser's storage) still off.

It runs twice: at one device pixel a CSS pixel, then as a phone (390 x 844, ratio 3), where it
also checks the canvas's backing store (CSS size x ratio), that the home scene and the level
grid once at rest show at most a few presents in 3 s, a turn to landscape and back on the grid (re-fitted and laid out
again at once) and in a level (re-fitted, the level's layout kept), a cancelled touch before the
lesson's swipe, that the page is installable (Page.getInstallabilityErrors) and that a reload
with the network off opens the game from the service worker's copy.

Usage: browser_test.py BUILD_WEB_DIR [--screens DIR] [--report FILE]
Exit status 0 passed, 77 skipped (chromium cannot start here), 1 failed."""
import argparse
import importlib.util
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
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def serve(directory):
    module_spec = importlib.util.spec_from_file_location(
        "serve_web", os.path.join(ROOT, "scripts", "serve-web.py"))
    serve_web = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(serve_web)
    server = serve_web.make_server(directory, 0, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Page:
    def __init__(self, browser, ratio=1):
        self.b = browser
        self.ratio = ratio

    def shot(self, path=None):
        """The page at one pixel a CSS pixel (written to `path` at the device's pixels)."""
        if path:
            self.b.screenshot(path)
        return read_png(self.b.screenshot(css=(WIDTH, HEIGHT, self.ratio)))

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
        points = [] if kind in ("touchEnd", "touchCancel") else [{"x": x, "y": y, "id": 1}]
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


def css_frame(b):
    """The canvas's place on the page (CSS pixels) and its backing store."""
    return b.evaluate("(function(){var c=document.getElementById('canvas'),"
                      "r=c.getBoundingClientRect();return {x:r.left,y:r.top,w:r.width,h:r.height,"
                      "pw:c.width,ph:c.height}})()")


def check_backing(f, ratio, what):
    for css, px in (("w", "pw"), ("h", "ph")):
        assert abs(f[px] - f[css] * ratio) <= 1.01, \
            f"{what}: the canvas's backing store {f['pw']} x {f['ph']} is not its CSS size " \
            f"{f['w']} x {f['h']} x {ratio}"


def turn(b, width, height, ratio, landscape):
    b.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
           deviceScaleFactor=ratio, mobile=True,
           screenOrientation={"type": "landscapePrimary" if landscape else "portraitPrimary",
                              "angle": 90 if landscape else 0})


def play_level(b, page, args, tag, report, cancel_first):
    """Home, the sound switch, Play, chapter 1, level 1-1 and the lesson's swipe."""
    screens = args.screens

    def shot_path(name):
        size = f"{WIDTH * page.ratio}x{HEIGHT * page.ratio}" if page.ratio > 1 else "390x844"
        return screens and os.path.join(screens, f"web-{tag}{name}-{size}.png")

    home = page.shot(shot_path("home"))
    assert home[0] == WIDTH and home[1] == HEIGHT, f"screenshot is {home[0]} x {home[1]}"
    centre = region_mean(home, WIDTH * 0.2, HEIGHT * 0.3, WIDTH * 0.8, HEIGHT * 0.7)
    assert sum(centre) > 120, f"the home scene looks black: {centre}"

    # The audio context waits for the first gesture (made sooner, the browser refuses it and says
    # so in the console).
    assert b.evaluate("!!Module.orchAudio && Module.orchAudio.ctx === null"), \
        "the audio context was made before the first touch"
    # The sound switch is kept in the browser's storage.
    page.tap("sound")
    b.wait_for("Module.orchAudio.ctx !== null", 5, "the audio context after the first touch")
    b.wait_for("localStorage.getItem('datasound') === '0'", 5, "the sound switch stored off")

    page.tap_until("play", "chapters")
    time.sleep(0.5)  # the list settles
    page.tap_until("chapter1", "levels")
    time.sleep(0.3)
    if page.ratio > 1:
        rest(page, report, "levels")
        turn_in_menu(b, page, report, screens)
    page.tap("level1")
    page.wait_scene("game", 20)
    b.wait_for("orchardale.probe().state === 1 && orchardale.probe().moves !== undefined", 15,
               "level 1-1 in play")
    time.sleep(0.6)
    moves_before = page.probe()["moves"]
    a, c = page.point("cell50"), page.point("cell41")
    cell = abs(a[1] - c[1])
    before = page.shot(shot_path("level-1-1"))
    board = (min(a[0], c[0]) - cell, min(a[1], c[1]) - cell * 0.5,
             max(a[0], c[0]) + cell, max(a[1], c[1]) + cell * 0.5)
    assert sum(region_mean(before, *board)) > 60, "the board region is black"

    if cancel_first:
        # The system takes a touch away (a call comes in): the level forgets it, and the next
        # swipe still plays.
        # (A little down and aside: the lesson takes any move up as its swipe.)
        page.touch("touchStart", *a)
        time.sleep(0.05)
        page.touch("touchMove", a[0] + cell * 0.1, a[1] + cell * 0.2)
        time.sleep(0.05)
        page.touch("touchCancel", a[0] + cell * 0.1, a[1] + cell * 0.2)
        time.sleep(0.3)
        assert page.probe()["moves"] == moves_before, "a cancelled touch spent a move"

    # The lesson: the piece in cell 50 up onto cell 41.
    page.swipe(a, c)
    b.wait_for(f"orchardale.probe().moves !== {json.dumps(moves_before)}", 5,
               "the moves counter to count the swap" + (" after a cancelled touch" if cancel_first
                                                        else ""))
    moves_after = page.probe()["moves"]
    assert int(moves_after) == int(moves_before) - 1, f"moves {moves_before} -> {moves_after}"
    time.sleep(1.0)
    after = page.shot(shot_path("after-swipe"))
    diff = region_difference(before, after, *board)
    assert diff > 8, f"the board did not change where the lesson's pieces were ({diff:.1f})"
    report["moves"] = f"{moves_before} -> {moves_after}"


def presents_in(page, seconds):
    p0 = page.probe()["presents"]
    time.sleep(seconds)
    return page.probe()["presents"] - p0


def rest(page, report, scene, timeout=40):
    """Once the scene's ambient motion has stopped (a second without a present), a still frame
    is not shown again: at most a few presents in 3 s."""
    began = time.monotonic()
    last = None
    while time.monotonic() - began < timeout:
        last = presents_in(page, 1.0)
        if last == 0:
            break
    assert last == 0, f"the {scene} never came to rest: {last} presents in the last second " \
                      f"after {timeout} s"
    assert page.probe()["scene"] == scene, f"left the {scene} while waiting for it to rest"
    report[f"{scene}_rest_after_s"] = round(time.monotonic() - began, 1)
    f0 = page.probe()["frames"]
    count = presents_in(page, 3.0)
    report[f"{scene}_presents_3s_at_rest"] = count
    report[f"{scene}_frames_3s_at_rest"] = page.probe()["frames"] - f0
    assert count <= 3, f"the {scene} at rest showed {count} presents in 3 s"


def check_frame(b, page, width, height, what):
    """The canvas fitted to a viewport of width x height CSS px: the whole of it where it is at
    most 3:4 wide, else the largest 480 x 800-shaped frame, centred; crisp either way."""
    f = css_frame(b)
    if width / height <= 0.75:
        want_w, want_h = width, height
    else:
        want_w, want_h = height * 0.6, height
    assert abs(f["w"] - want_w) <= 1 and abs(f["h"] - want_h) <= 1, \
        f"{what}: the frame is {f['w']} x {f['h']} CSS px, not {want_w:.0f} x {want_h:.0f}"
    assert abs(f["x"] - (width - f["w"]) / 2) <= 1 and abs(f["y"] - (height - f["h"]) / 2) <= 1, \
        f"{what}: the frame is not centred: {f}"
    check_backing(f, page.ratio, what)
    return f


def visible(page):
    return page.probe().get("visible")


def check_visible(page, want, what):
    got = visible(page)
    assert got and abs(got[0] - want[0]) <= 0.5 and abs(got[1] - want[1]) <= 1, \
        f"{what}: the game lays out {got} design units, not {want}"


PORTRAIT_VISIBLE = (480, 480 * HEIGHT / WIDTH)


def turn_in_menu(b, page, report, screens):
    """A turn on the level grid: at once a 480 x 800 frame with bars, the grid laid out again for
    it (and still answering a touch); back in portrait the whole screen again."""
    check_visible(page, PORTRAIT_VISIBLE, "in portrait")
    turn(b, HEIGHT, WIDTH, page.ratio, True)
    b.wait_for("(function(){try{var v=orchardale.probe().visible;return Math.abs(v[1]-800)<1}"
               "catch(e){return false}})()", 5, "the level grid laid out for the landscape frame")
    f = check_frame(b, page, HEIGHT, WIDTH, "landscape")
    check_visible(page, (480, 800), "landscape")
    page.wait_scene("levels", 1)
    page.point("level1")
    report["landscape_css"] = f"{f['w']:.0f} x {f['h']:.0f}"
    report["landscape_canvas"] = f"{f['pw']} x {f['ph']}"
    time.sleep(1.0)  # the grid's entry
    if screens:
        b.screenshot(os.path.join(screens,
                                  f"web-phone-landscape-{HEIGHT * page.ratio}x{WIDTH * page.ratio}.png"))
    turn(b, WIDTH, HEIGHT, page.ratio, False)
    b.wait_for("(function(){try{var v=orchardale.probe().visible;return v[1]>1000}"
               "catch(e){return false}})()", 5, "the level grid laid out for portrait again")
    check_frame(b, page, WIDTH, HEIGHT, "back in portrait")
    check_visible(page, PORTRAIT_VISIBLE, "back in portrait")
    page.wait_scene("levels", 1)


def hide_and_show(b, page):
    """Out of sight the game stands still; back in sight it goes on."""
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
    # Put away (pagehide) or frozen, the same.
    for away, back, target in (("pagehide", "pageshow", "window"), ("freeze", "resume", "document")):
        b.evaluate(f"{target}.dispatchEvent(new Event('{away}'))")
        time.sleep(0.3)
        gone_from = page.probe()["frames"]
        time.sleep(0.5)
        assert page.probe()["frames"] - gone_from <= 1, f"frames ran after {away}"
        b.evaluate(f"{target}.dispatchEvent(new Event('{back}'))")
        time.sleep(0.5)
        assert page.probe()["frames"] - gone_from >= 10, f"the game did not go on after {back}"


def storage_full(b, page):
    """A store that cannot be written says so once, in the page's own words, apostrophe and all."""
    b.evaluate("Storage.prototype.setItem = function () {"
               "throw new DOMException('full', 'QuotaExceededError'); }")
    page.tap("sound")
    text = b.wait_for("(function(){var n=document.getElementById('notice');"
                      "return n.style.display==='block' && n.textContent})()", 5,
                      "the notice that progress is not kept")
    assert "browser's storage" in text, f"the notice reads {text!r}"


def reload_keeps_switch(b, what):
    b.call("Page.reload", ignoreCache=False)
    ms = round(b.wait_for("window.orchardale && window.orchardale.homeAt", 30,
                          f"the home scene after {what}"))
    assert b.evaluate("localStorage.getItem('datasound') === '0'"), \
        f"the store lost the switch ({what})"
    assert b.evaluate("Module._orch_probe && orchardale.probe().scene === 'home'"), \
        f"not on the home scene after {what}"
    return ms


def phone_checks(b, page, report):
    """What only the phone run checks: a turn in a level, installing, offline."""
    # A level in play keeps the layout it was built with: turned, it is drawn into the landscape
    # frame with bars and goes on; back in portrait, the whole screen again.
    built = visible(page)
    turn(b, HEIGHT, WIDTH, page.ratio, True)
    time.sleep(0.5)
    check_frame(b, page, HEIGHT, WIDTH, "landscape in a level")
    check_visible(page, built, "landscape in a level")
    frames = page.probe()["frames"]
    time.sleep(0.5)
    assert page.probe()["frames"] > frames, "the game stopped after the turn"
    assert page.probe()["scene"] == "game", "the turn ended the level"
    turn(b, WIDTH, HEIGHT, page.ratio, False)
    time.sleep(0.5)
    check_frame(b, page, WIDTH, HEIGHT, "back in portrait in a level")
    check_visible(page, built, "back in portrait in a level")

    # Installable: the manifest and the worker as a browser wants them.
    b.wait_for("navigator.serviceWorker.controller !== null", 20,
               "the service worker to take over the page")
    errors = b.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
    assert not errors, f"not installable: {errors}"
    manifest = b.call("Page.getAppManifest")
    assert not manifest.get("errors"), f"manifest errors: {manifest.get('errors')}"

    # No network: a reload opens the game from the worker's copy, with its progress.
    b.call("Network.enable")
    b.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
           uploadThroughput=-1)
    try:
        report["home_ms_offline"] = reload_keeps_switch(b, "an offline reload")
        b.wait_for("orchardale.laterAt !== null", 20, "the later package from the worker's copy")
    finally:
        b.call("Network.emulateNetworkConditions", offline=False, latency=0,
               downloadThroughput=-1, uploadThroughput=-1)


def run_profile(args, url, tag, ratio):
    report = {"ratio": ratio}
    browser = b = Browser(WIDTH, HEIGHT)
    try:
        b.call("Page.enable")
        turn(b, WIDTH, HEIGHT, ratio, False)
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        page = Page(b, ratio)
        report["home_ms"] = round(page.open(url))
        report["art_ms"] = round(b.evaluate("orchardale.artAt || -1"))
        report["started_ms"] = round(b.evaluate("orchardale.startedAt"))
        report["encoding"] = b.evaluate("orchardale.encoding")
        f = css_frame(b)
        check_backing(f, ratio, "at start")
        report["canvas"] = f"{f['pw']} x {f['ph']} px for {f['w']:.0f} x {f['h']:.0f} CSS px"
        time.sleep(2.2)
        report["fps"] = round(b.evaluate("orchardale.fps"), 1)
        if ratio > 1:
            rest(page, report, "home")
        play_level(b, page, args, tag, report, cancel_first=ratio > 1)
        if ratio > 1:
            phone_checks(b, page, report)
        hide_and_show(b, page)
        # Reload: the store kept the switch; the home scene shows it off again.
        report["home_ms_reload"] = reload_keeps_switch(b, "reloading")
        if ratio == 1:
            storage_full(b, page)
    except Exception:
        shot = os.path.join(args.report_dir, f"browser-test-failure-{tag or 'ratio1'}.png")
        try:
            b.screenshot(shot)
            print(f"browser test: the page at the failure: {shot}; probe {Page(b).probe()}")
        except Exception:
            pass
        raise
    finally:
        browser.close()
    return report


def run(args):
    server = serve(os.path.abspath(args.build))
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    with open(os.path.join(args.build, "pack-report.json")) as f:
        packed = json.load(f)
    module_spec = importlib.util.spec_from_file_location(
        "pack_web", os.path.join(ROOT, "scripts", "pack-web.py"))
    pack_web = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(pack_web)
    report = {"download_bytes": pack_web.download_phases(packed)}
    try:
        for tag, ratio in (("", 1), ("phone-", 3)):
            report[tag.rstrip("-") or "ratio1"] = run_profile(args, url, tag, ratio)
    except BrowserUnavailable as e:
        print(f"browser test: SKIPPED: {e}")
        return SKIP
    finally:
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
