#!/usr/bin/env python3
"""The level editor in a real browser: serve the built page as scripts/serve-web.py does, open
editor.html in headless chromium, draw a small level with the tools (an outline, two blockers,
a portal pair, a goal) by clicking, see the checker's mark and words on a bad placement (a wall
on the right of the rightmost column) and the design check's on a column cut off, fix both, wait
for the bot's 200 games a player, save the file through the page's download, play it in the game
and come back, and hold it against the desktop: the saved text is what `orchardale-level format` writes, the same level and seed give
the same summary from `orchardale-bot`, and the link in the address opens the same level again.

Usage: editor_test.py BUILD_WEB_DIR NATIVE_BUILD_DIR [--screens DIR] [--report FILE]
Exit status 0 passed, 77 skipped (chromium cannot start here), 1 failed."""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import serve  # noqa: E402
from cdp import Browser, BrowserUnavailable  # noqa: E402

SKIP = 77
WIDTH, HEIGHT = 1280, 860
SLOT = (1, 10)
SEED = 3


class Editor:
    def __init__(self, browser):
        self.b = browser

    def open(self, url):
        self.b.call("Page.navigate", url=url)
        self.b.wait_for("window.editor && editor.state.text.length > 0", 30, "the editor's first check")

    def click(self, selector):
        r = self.b.evaluate(f"(() => {{ const e = document.querySelector('{selector}'); if (!e) return null;"
                            " const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        assert r, f"nothing on the page is {selector}"
        for kind in ("mousePressed", "mouseReleased"):
            self.b.call("Input.dispatchMouseEvent", type=kind, x=r[0], y=r[1], button="left", clickCount=1)

    def centre(self, k):
        return self.b.evaluate(f"(() => {{ const r = document.querySelector('#board .cell[data-cell=\"{k}\"]')"
                               ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")

    def drag(self, *cells):
        """The button down on the first cell, moved over the others, lifted on the last."""
        points = [self.centre(k) for k in cells]
        self.b.call("Input.dispatchMouseEvent", type="mousePressed", x=points[0][0], y=points[0][1],
                    button="left", clickCount=1)
        for x, y in points[1:]:
            self.b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="left",
                        buttons=1)
        self.b.call("Input.dispatchMouseEvent", type="mouseReleased", x=points[-1][0],
                    y=points[-1][1], button="left", clickCount=1)

    def tool(self, name):
        self.click(f'#tools button[data-tool="{name}"]')

    def cells(self, *cells):
        for k in cells:
            self.click(f'#board .cell[data-cell="{k}"]')

    def field(self, name, value):
        self.b.evaluate(f"(() => {{ const e = document.getElementById('{name}'); e.value = '{value}';"
                        " e.dispatchEvent(new Event('change')); })()")

    def settled(self):
        """Waits for the check of the last change; returns its problems."""
        self.b.wait_for("editor.state.checked === editor.state.checkId", 20, "the check of the last change")
        return self.b.evaluate("editor.state.problems")

    def marked(self):
        return self.b.evaluate("[...document.querySelectorAll('#board .cell.bad')].map(e => +e.dataset.cell)")


def kit(native, *args):
    return subprocess.run([os.path.join(native, "orchardale-level"), *args], capture_output=True,
                          text=True, check=False)


def bot(native, levels, player, runs):
    r = subprocess.run([os.path.join(native, "orchardale-bot"), "--level", f"{SLOT[0]}-{SLOT[1]}",
                        "--levels", levels, "--runs", str(runs), "--seed", str(SEED), "--player",
                        player, "--jobs", "4", "--quiet"], capture_output=True, text=True,
                       check=False)
    assert r.returncode == 0, f"orchardale-bot: {r.stderr}"
    return json.loads(r.stdout)


def run(args):
    server = serve(os.path.abspath(args.build))
    url = f"http://127.0.0.1:{server.server_address[1]}/editor.html"
    report = {}
    downloads = tempfile.mkdtemp(prefix="orch-editor-")
    try:
        b = Browser(WIDTH, HEIGHT)
    except BrowserUnavailable as e:
        server.shutdown()
        print(f"editor test: SKIPPED: {e}")
        return SKIP
    try:
        b.call("Page.enable")
        b.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        e = Editor(b)
        e.open(url)
        e.field("chapter", SLOT[0])
        e.field("levelNumber", SLOT[1])
        e.field("seed", SEED)
        assert e.settled() == [], "a new level has problems"

        # The outline: the four corners hidden. A stroke over three cells hides them all and is
        # one step to undo; a stroke that starts on a hidden cell shows the cells again.
        e.tool("outline")
        e.drag(1, 2, 3)
        e.settled()
        assert b.evaluate("editor.state.level.hidden") == [1, 2, 3], b.evaluate("editor.state.level.hidden")
        e.drag(2, 11)
        e.settled()
        assert b.evaluate("editor.state.level.hidden") == [1, 3], b.evaluate("editor.state.level.hidden")
        e.click("#undo")
        e.click("#undo")
        assert e.settled() == [] and b.evaluate("editor.state.level.hidden") == []
        e.cells(0, 8, 72, 80)
        # A wall right of a cell of the rightmost column: the checker's words, the cell marked.
        e.tool("wallRight")
        e.cells(17)
        problems = e.settled()
        assert [p["message"] for p in problems] == [
            "walls on the right: cell 17 is in the rightmost column and has no neighbour on its "
            "right"], problems
        assert e.marked() == [17], e.marked()
        shot(b, args, "editor-checker-mark.png")
        e.click("#undo")
        assert e.settled() == [] and e.marked() == [], "undo left the wall's mark"

        # A cell hidden in the middle of column 3 cuts the cells under it off: the design check.
        e.tool("outline")
        e.cells(39)
        problems = e.settled()
        assert [p["message"] for p in problems] == [
            "column 3: a gap above row 5 and no portal into it"], problems
        assert e.marked() == [48], e.marked()
        # Two blockers, and the portal pair that feeds the cut-off cells.
        e.tool("list_ice2")
        e.cells(41)
        e.tool("list_lock1")
        e.cells(49)
        e.tool("portal")
        e.cells(30, 48)
        e.field("goal-red", 45)
        assert e.settled() == [], e.settled()
        assert e.marked() == []
        level = b.evaluate("editor.state.level")
        assert level["portals"] == [[30, 48]] and level["blockers"]["list_ice2"] == [41] and \
            level["blockers"]["list_lock1"] == [49] and level["candy"][0] == 45, level

        # Difficulty: every player's 200 games, and the time they took.
        start = time.time()
        b.wait_for("editor.PLAYERS.every(p => editor.state.summaries[p])", 240,
                   "the bot's 200 games of each player")
        report["seconds_to_200_games"] = b.evaluate("editor.state.timing")
        report["workers"] = b.evaluate("editor.state.workers")
        report["wall_s"] = round(time.time() - start, 1)
        summaries = b.evaluate("editor.state.summaries")
        figures = b.evaluate("[...document.querySelectorAll('#figures tr')].map(r => r.innerText)")
        report["figures"] = figures
        assert all("200 / 200" in f for f in figures), figures
        shot(b, args, "editor.png")

        # Save: the download is the kit's own text.
        e.click("#save")
        saved_path = os.path.join(downloads, f"data{SLOT[1]}.txt")
        deadline = time.time() + 10
        while not os.path.exists(saved_path) and time.time() < deadline:
            time.sleep(0.05)
        with open(saved_path) as f:
            saved = f.read()
        assert saved == b.evaluate("editor.state.text")
        formatted = kit(args.native, "format", saved_path)
        assert formatted.returncode == 0 and formatted.stdout == saved, formatted
        checked = kit(args.native, "check", "--design", saved_path)
        assert checked.returncode == 0, checked.stdout

        # The desktop bot plays the same games.
        levels = os.path.join(downloads, "levels")
        os.makedirs(os.path.join(levels, f"data{SLOT[0]}"))
        with open(os.path.join(levels, f"data{SLOT[0]}", f"data{SLOT[1]}.txt"), "w") as f:
            f.write(saved)
        for player, summary in summaries.items():
            desktop = bot(args.native, levels, player, 200)
            assert desktop == summary, f"{player}: browser {summary} desktop {desktop}"
        report["summaries"] = summaries

        # Play it: the game over the editor opens this level; back, the level is as it was left.
        e.click("#play")
        probe = b.wait_for("(() => { try { const w = document.getElementById('gameFrame')"
                           ".contentWindow; const p = w.orchardale.probe();"
                           " return p.scene === 'game' && p.moves === '20' && p; } catch (e) { return null; } })()",
                           60, "the game's level scene with the editor's level (20 moves)")
        report["played"] = {k: probe.get(k) for k in ("scene", "moves")}
        e.click("#back")
        assert b.evaluate("document.getElementById('game').hidden") is True
        assert b.evaluate("editor.state.text") == saved, "back from the game, another level"

        # The link carries the level: opened afresh it is the same file.
        link = b.evaluate("location.href")
        b.call("Page.navigate", url="about:blank")
        e.open(link)
        e.settled()
        assert b.evaluate("editor.state.text") == saved, "the link opened another level"

        # A file typed into the text box is read as the game reads it: what the checker found in
        # it as it was is said, and the board shows what was read; undo brings the level back.
        broken = saved.replace("(colors:5)", "(colors:five)")
        b.evaluate(f"(() => {{ const t = document.getElementById('text'); t.value = {json.dumps(broken)};"
                   " t.dispatchEvent(new Event('change')); })()")
        b.wait_for("document.getElementById('status').textContent.includes('five')", 10,
                   "the problems of the file as typed")
        said = b.evaluate("document.getElementById('status').textContent")
        assert "field 3 (colours): 'five' is not a whole number" in said, said
        b.wait_for("editor.state.level.colours === 0", 10, "the level as read")
        problems = e.settled()
        assert any("0 colours; the board needs 3 to 5" in p["message"] for p in problems), problems
        e.click("#undo")
        e.settled()
        assert b.evaluate("editor.state.text") == saved, "undo did not bring the level back"
    except Exception:
        try:
            b.screenshot(os.path.join(os.path.abspath(args.build), "editor-test-failure.png"))
        except Exception:
            pass
        raise
    finally:
        b.close()
        server.shutdown()
    print("editor test: " + json.dumps(report))
    if args.report:
        with open(args.report, "w") as f:
            json.dump(report, f, indent=1)
    return 0


def shot(b, args, name):
    if args.screens:
        b.screenshot(os.path.join(args.screens, name))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("native")
    p.add_argument("--screens")
    p.add_argument("--report")
    args = p.parse_args()
    try:
        return run(args)
    except AssertionError as e:
        print(f"editor test: FAILED: {e}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
