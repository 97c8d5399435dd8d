#!/usr/bin/env python3
"""How long the level editor takes to a 200-game estimate of each bot player: opens editor.html in
headless chromium with each level given in its link, waits until every player's 200 games are in
and prints the seconds the page measured (from the change to the 200th game) and the figures.

Usage: editor-bench.py BUILD_WEB_DIR LEVEL_DIR C-L [C-L ...] [--shots DIR]
(--shots: a screenshot of the editor on each level, DIR/editor-level-C-L.png)"""
import base64
import json
import os
import sys
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_test import serve  # noqa: E402
from cdp import Browser  # noqa: E402


def link(base, slot, text):
    z = zlib.compressobj(9, zlib.DEFLATED, -15)
    data = z.compress(text.encode()) + z.flush()
    return f"{base}#slot={slot}&level=" + base64.urlsafe_b64encode(data).decode().rstrip("=")


def main():
    args = sys.argv[1:]
    shots = None
    if "--shots" in args:
        at = args.index("--shots")
        shots = args[at + 1]
        del args[at:at + 2]
    build, levels, slots = args[0], args[1], args[2:]
    server = serve(os.path.abspath(build))
    base = f"http://127.0.0.1:{server.server_address[1]}/editor.html"
    b = Browser(1280, 860)
    try:
        b.call("Page.enable")
        for slot in slots:
            c, lv = slot.split("-")
            with open(os.path.join(levels, f"data{c}", f"data{lv}.txt")) as f:
                text = f.read()
            b.call("Page.navigate", url="about:blank")
            b.call("Page.navigate", url=link(base, slot, text))
            b.wait_for("window.editor && editor.state.text.length > 0", 30, "the first check")
            b.wait_for("editor.PLAYERS.every(p => editor.state.summaries[p])", 600, "200 games")
            timing = b.evaluate("editor.state.timing")
            summaries = b.evaluate("editor.state.summaries")
            row = {p: {"seconds": round(timing[p], 1), "win_rate": summaries[p]["win_rate"]}
                   for p in timing}
            print(json.dumps({"level": slot, "workers": b.evaluate("editor.state.workers"),
                              **row}), flush=True)
            if shots:
                b.screenshot(os.path.join(shots, f"editor-level-{slot}.png"))
    finally:
        b.close()
        server.shutdown()


if __name__ == "__main__":
    main()
