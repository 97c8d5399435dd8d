#!/usr/bin/env python3
"""Measures the browser edition in headless chromium with a device's viewport and pixel ratio, with
the CPU at full speed and slowed 4x: the home scene at rest, level 1-1 at rest and the three heavy
moments (boards of tests/fixtures/sim/heavy swapped on 40-41), for one or more measuring builds
side by side (configured with -DORCH_WEB_BENCH=ON), and beside them a page that only clears a
WebGL canvas of the same size every frame (what the browser's own drawing allows).

Per moment, from a trace of the browser (the thread's own CPU time, not its waits): main-thread
CPU a frame in the animation frames' callbacks (mean, 99th percentile) and the share of the main
thread's CPU all its tasks take; from the page: the callbacks' wall time (99th percentile), the
share of the time the main thread is busy (DevTools' task time, which also holds waits on a
software GPU), animation frames a second, pictures shown (presented) a second, game ticks a second
and the longest gap between animation frames. The CPU slowed 4x stretches the wall figures, not
the thread's CPU time.

Usage: web-bench.py NAME=BUILD_DIR [NAME=BUILD_DIR ...] [--devices phone,...] [--moments ...]
                    [--throttle 1,4] [--json FILE] [--markdown FILE] [--pictures DIR]
A NAME ending in "-cpu" plays its build in a browser that refuses WebGL 2 (the CPU fallback).
Exit status 0, 77 when chromium cannot start, 1 when a moment cannot be played."""
import argparse
import base64
import functools
import http.server
import json
import os
import struct
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from cdp import Browser, BrowserUnavailable  # noqa: E402

DEVICES = {
    "phone": (390, 844, 3, True),
    "small-phone": (360, 640, 2, True),
    "tablet": (768, 1024, 2, True),
    "desktop": (1920, 1080, 1, False),
}
# name: (address query, board file, seconds measured)
MOMENTS = {
    "home-rest": ("", None, 3.0),
    "level-1-1-rest": ("?level=1-1", None, 3.0),
    "two-colour-clearers": ("?level=2-1&levels=fixtures&board=", "colour-clearers-on-specials",
                            5.0),
    "colour-clearer-bomb": ("?level=2-1&levels=fixtures&board=", "colour-clearer-bomb-on-specials",
                            5.0),
    "two-bombs": ("?level=2-1&levels=fixtures&board=", "bombs-on-specials", 5.0),
}

# Put on the page before its own scripts: every animation frame's callbacks timed, and whether the
# frame put a picture on the canvas (WebGL draws or clears, a 2D copy).
PROBE = r"""
(function () {
  var B = window.__bench = { frames: [], on: false, cur: null, drew: false };
  var raf = window.requestAnimationFrame.bind(window);
  function close() {
    if (B.cur && B.on) B.frames.push(B.cur);
    B.cur = null;
  }
  window.requestAnimationFrame = function (cb) {
    return raf(function (t) {
      if (!B.cur || B.cur.t !== t) {
        close();
        B.cur = { t: t, cpu: 0, drew: 0, ticks: 0 };
      }
      var s = performance.now();
      try { cb(t); } finally {
        B.cur.cpu += performance.now() - s;
        if (B.drew) B.cur.drew = 1;
        B.drew = false;
        var M = window.Module;
        B.cur.ticks = M && M._orch_web_frames ? M._orch_web_frames() : 0;
      }
    });
  };
  function mark(proto, names) {
    if (!proto) return;
    names.forEach(function (n) {
      var f = proto[n];
      if (!f) return;
      proto[n] = function () { B.drew = true; return f.apply(this, arguments); };
    });
  }
  mark(window.CanvasRenderingContext2D && CanvasRenderingContext2D.prototype,
       ["putImageData", "drawImage", "fillRect"]);
  mark(window.WebGL2RenderingContext && WebGL2RenderingContext.prototype,
       ["drawArrays", "drawElements", "clear"]);
  B.start = function () { B.frames = []; B.cur = null; B.on = true; };
  B.stop = function () { close(); B.on = false; return B.frames; };
})();
"""

# The browser's own ceiling: a WebGL canvas of the game's backing-store size, cleared to a new
# colour every animation frame.
CLEAR_PAGE = """<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;background:#000;overflow:hidden}
canvas{display:block;width:100vw;height:100vh}</style></head><body><canvas id="c"></canvas>
<script>
var c = document.getElementById("c"), r = window.devicePixelRatio || 1;
c.width = Math.round(innerWidth * r); c.height = Math.round(innerHeight * r);
var gl = c.getContext("webgl2", { alpha: false, antialias: false, depth: false });
var n = 0;
window.orchardale = { homeAt: 1 };
function frame() {
  n = (n + 1) % 256;
  gl.clearColor(n / 255, 0.3, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>
"""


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


def percentile(values, p):
    if not values:
        return 0.0
    v = sorted(values)
    k = max(0, min(len(v) - 1, int(-(-p * len(v) // 1)) - 1))
    return v[k]


def task_seconds(b):
    for m in b.call("Performance.getMetrics")["metrics"]:
        if m["name"] == "TaskDuration":
            return m["value"]
    return 0.0


def probe(b):
    return b.evaluate("(function(){try{return orchardale.probe()}catch(e){return null}})()") or {}


def wait(b, cond, timeout, what):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if cond():
            return
        time.sleep(0.05)
    raise AssertionError(f"timed out after {timeout} s waiting for {what}")


TRACE_CATEGORIES = "devtools.timeline,toplevel"


def start_trace(b):
    b.call("Tracing.start", categories=TRACE_CATEGORIES, transferMode="ReportEvents")


def end_trace(b):
    """The trace's events, once the browser has handed them all over."""
    b.events.clear()
    b.call("Tracing.end")
    events, done = [], False
    deadline = time.time() + 60
    while not done and time.time() < deadline:
        for e in b.events:
            if e.get("method") == "Tracing.dataCollected":
                events += e["params"]["value"]
            done = done or e.get("method") == "Tracing.tracingComplete"
        b.events.clear()
        if not done:
            b.evaluate("1")  # lets the events in
            time.sleep(0.05)
    return events


def thread_cpu(events, frames, t0, t1):
    """From the trace: the page's main-thread CPU time (the thread's own time, not waits) in each
    animation frame's callbacks, and in all its tasks; frames of the page's clock t0..t1."""
    fired = [e for e in events if e.get("name") == "FireAnimationFrame" and e.get("ph") == "X"]
    if not fired:
        return None
    pid, tid = max(((e["pid"], e["tid"]) for e in fired),
                   key=lambda k: sum(1 for e in fired if (e["pid"], e["tid"]) == k))
    fired = sorted((e for e in fired if (e["pid"], e["tid"]) == (pid, tid)), key=lambda e: e["ts"])
    # One group an animation frame: the callbacks inside one of the browser's AnimationFrame
    # spans, else (no spans traced) those that run back to back.
    opened, spans = {}, []
    for e in sorted((e for e in events if e.get("name") == "AnimationFrame" and e.get("pid") == pid),
                    key=lambda e: e["ts"]):
        if e.get("ph") == "b":
            opened[e.get("id")] = e["ts"]
        elif e.get("ph") == "e" and e.get("id") in opened:
            spans.append((opened.pop(e.get("id")), e["ts"]))
    spans.sort()
    groups = []
    k = 0
    for e in fired:
        cpu = e.get("tdur", e["dur"])
        while k < len(spans) and spans[k][1] < e["ts"]:
            k += 1
        inside = k < len(spans) and spans[k][0] <= e["ts"]
        if groups and (groups[-1]["span"] == k if inside and spans else
                       not spans and e["ts"] - groups[-1]["end"] < 1000):
            groups[-1]["cpu"] += cpu
            groups[-1]["end"] = e["ts"] + e["dur"]
        else:
            groups.append({"ts": e["ts"], "end": e["ts"] + e["dur"], "cpu": cpu,
                           "span": k if inside else -1})
    # The page's clock and the trace's, lined up at the first frame of each.
    first = next((f["t"] for f in frames if f["t"] >= t0), t0)
    lo = groups[0]["ts"] + (t0 - first) * 1000
    hi = groups[0]["ts"] + (t1 - first) * 1000
    cpu = [g["cpu"] / 1000.0 for g in groups if lo <= g["ts"] <= hi]
    tasks = sum(e.get("tdur", e["dur"]) for e in events
                if e.get("name") == "ThreadControllerImpl::RunTask" and e.get("ph") == "X"
                and (e["pid"], e["tid"]) == (pid, tid) and lo <= e["ts"] <= hi) / 1e6
    if not cpu:
        return None
    return {"cpu_mean_ms": round(sum(cpu) / len(cpu), 2), "cpu_p99_ms": round(percentile(cpu, 0.99), 2),
            "main_cpu_pct": round(tasks * 100.0 / max((t1 - t0) / 1000.0, 1e-6), 1)}


def summarise(frames, t0, t1, task):
    """Figures of the animation frames between t0 and t1 (ms, page clock)."""
    fr = [f for f in frames if t0 <= f["t"] <= t1]
    seconds = max((t1 - t0) / 1000.0, 1e-6)
    if len(fr) < 2:
        return {"frames": len(fr)}
    gaps = [b["t"] - a["t"] for a, b in zip(fr, fr[1:])]
    cpu = [f["cpu"] for f in fr]
    return {
        "wall_mean_ms": round(sum(cpu) / len(cpu), 2),
        "wall_p99_ms": round(percentile(cpu, 0.99), 2),
        "task_ms": round(task * 1000.0 / len(fr), 2),
        "raf_per_s": round(len(fr) / seconds, 1),
        "shown_per_s": round(sum(f["drew"] for f in fr) / seconds, 1),
        "ticks_per_s": round((fr[-1]["ticks"] - fr[0]["ticks"]) / seconds, 1),
        "worst_gap_ms": round(max(gaps), 1),
        "main_thread_pct": round(task * 100.0 / seconds, 1),
        "frames": len(fr),
    }


def measure_moment(b, url, moment, throttle, cpu=False, pictures=None):
    query, board, seconds = MOMENTS[moment]
    b.call("Emulation.setCPUThrottlingRate", rate=1)
    b.evaluate(f"window.name = '{'bench-cpu' if cpu else ''}'")  # kept across the navigation
    b.call("Page.navigate", url=url + query + (board or ""))
    if moment == "home-rest":
        wait(b, lambda: probe(b).get("scene") == "home", 60, "the home scene")
    else:
        wait(b, lambda: "cell41" in probe(b).get("points", {}), 60, "the level's board")
        if board:
            rc = b.evaluate("Module._orch_bench_board()")
            if rc != 0:
                raise AssertionError(f"board {board} could not be put on the level")
        wait(b, lambda: probe(b).get("state") == 1, 30, "play to begin")
    gpu = b.evaluate("Module._orch_web_gpu ? Module._orch_web_gpu() : 0")
    size = b.evaluate("[Module.canvas.width, Module.canvas.height]")
    b.call("Emulation.setCPUThrottlingRate", rate=throttle)
    # The scene settles (the entry's motion, the first uploads); the home scene's ambient motion
    # comes to rest 14 s of game time after it opens (longer where the ticks fall behind): until
    # a second passes without a picture, at most 40 s.
    time.sleep(2.0)
    if moment == "home-rest":
        b.evaluate("__bench.start()")
        deadline = time.time() + 38
        while time.time() < deadline:
            time.sleep(1.0)
            last = b.evaluate("(function(){var f=__bench.frames.filter(function(f){return f.drew});"
                              "return f.length ? performance.now() - f[f.length-1].t : 1e9})()")
            if last > 1000 and time.time() > deadline - 26:
                break
        b.evaluate("__bench.stop()")
    start_trace(b)
    b.evaluate("__bench.start()")
    task0 = task_seconds(b)
    t0 = b.evaluate("performance.now()")
    if board:
        rc = b.evaluate("Module._orch_bench_swap(40, 41)")
        if rc != 0:
            raise AssertionError("the swap 40-41 could not be made")
    time.sleep(seconds)
    t1 = b.evaluate("performance.now()")
    task = task_seconds(b) - task0
    frames = b.evaluate("__bench.stop()")
    events = end_trace(b)
    b.call("Emulation.setCPUThrottlingRate", rate=1)
    if board:
        # The moment is the cascade: from the swap until the last picture it shows.
        drawn = [f["t"] for f in frames if f["drew"]]
        end = min(t1, max(drawn) + 17) if drawn else t1
        task *= (end - t0) / (t1 - t0)  # the task time spread evenly over the window
        t1 = end
    out = summarise(frames, t0, t1, task)
    out.update(thread_cpu(events, frames, t0, t1) or {})
    out.update({"gpu": gpu, "canvas": size})
    if gpu and b.evaluate("!!Module._orch_web_compare"):
        out["compare"] = compare(b, pictures and f"{pictures}-{moment}")
    return out


def compare(b, pictures):
    """The canvas WebGL drew (built up from the parts of frames it shaded) beside the CPU
    rasterizer's picture of the same frame drawn whole; both saved as PNG files when asked."""
    result = "Module.UTF8ToString(Module._orch_web_compare(0))"
    b.evaluate("Module._orch_web_compare(1)")  # the next frame drawn, as it is drawn
    try:
        wait(b, lambda: b.evaluate(result), 2, "a frame drawn")
    except AssertionError:
        b.evaluate("Module._orch_web_compare(2)")  # at rest: a frame drawn whole
        wait(b, lambda: b.evaluate(result), 10, "the two back ends' pictures")
    out = json.loads(b.evaluate(result))
    if pictures and "width" in out:
        w, h = out["width"], out["height"]
        for which, name in ((0, "webgl"), (1, "cpu")):
            data = b.evaluate(f"(function(){{var p=Module._orch_web_compared({which});"
                              f"var s='';var a=Module.HEAPU8.subarray(p,p+{w * h * 4});"
                              "for(var i=0;i<a.length;i+=32768)"
                              "s+=String.fromCharCode.apply(null,a.subarray(i,i+32768));"
                              "return btoa(s)})()")
            write_png(f"{pictures}-{name}.png", base64.b64decode(data), w, h)
    return out


def write_png(path, rgba, w, h):
    raw = b"".join(b"\0" + rgba[y * w * 4:(y + 1) * w * 4] for y in range(h))

    def chunk(kind, data):
        return (struct.pack("!I", len(data)) + kind + data +
                struct.pack("!I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack("!IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def measure_clear(b, url, throttle):
    b.call("Emulation.setCPUThrottlingRate", rate=throttle)
    b.call("Page.navigate", url=url)
    time.sleep(1.5)
    start_trace(b)
    b.evaluate("__bench.start()")
    task0 = task_seconds(b)
    t0 = b.evaluate("performance.now()")
    time.sleep(3.0)
    t1 = b.evaluate("performance.now()")
    task = task_seconds(b) - task0
    frames = b.evaluate("__bench.stop()")
    events = end_trace(b)
    b.call("Emulation.setCPUThrottlingRate", rate=1)
    out = summarise(frames, t0, t1, task)
    out.update(thread_cpu(events, frames, t0, t1) or {})
    out["canvas"] = b.evaluate("[c.width, c.height]")
    return out


# A browser that refuses WebGL 2: the page falls back to the CPU rasterizer.
NO_WEBGL2 = r"""
(function () {
  var get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind) {
    if (kind === "webgl2" && window.name === "bench-cpu") return null;
    return get.apply(this, arguments);
  };
})();
"""


def median_of(runs):
    """Each figure's median over the plays that worked (the first play's other fields)."""
    good = [r for r in runs if "error" not in r]
    if not good:
        return runs[0]
    out = dict(good[0])
    for k, v in good[0].items():
        if isinstance(v, (int, float)) and not isinstance(v, bool):
            vals = sorted(r[k] for r in good if isinstance(r.get(k), (int, float)))
            out[k] = vals[len(vals) // 2]
    out["plays"] = len(good)
    return out


def open_browser(device):
    w, h, ratio, mobile = DEVICES[device]
    b = Browser(w, h)
    b.call("Page.enable")
    b.call("Performance.enable")
    b.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=ratio,
           mobile=mobile)
    if mobile:
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    b.call("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
    b.call("Page.addScriptToEvaluateOnNewDocument", source=NO_WEBGL2)
    return b


def markdown(results, builds, devices, moments, throttles):
    lines = []
    for device in devices:
        w, h, ratio, _ = DEVICES[device]
        for throttle in throttles:
            clear = results.get(f"{device}/{throttle}/clear", {})
            lines.append(f"**{device} {w} × {h}, ratio {ratio}, CPU "
                         f"{'at full speed' if throttle == 1 else f'slowed {throttle}×'}** "
                         f"(a clear-only WebGL page of {clear.get('canvas', ['?', '?'])[0]} × "
                         f"{clear.get('canvas', ['?', '?'])[1]}: {clear.get('raf_per_s', '?')} "
                         f"frames/s, worst gap {clear.get('worst_gap_ms', '?')} ms)")
            lines.append("")
            lines.append("| moment | build | canvas | CPU ms/frame mean | p99 | wall p99 "
                         "| main thread CPU % | busy % | animation frames/s | shown/s | ticks/s "
                         "| worst gap ms |")
            lines.append("|---|---|---|---|---|---|---|---|---|---|---|---|")
            for moment in moments:
                for build in builds:
                    r = results.get(f"{device}/{throttle}/{build}/{moment}")
                    if not r or "error" in r:
                        lines.append(f"| {moment} | {build} | | {r and r.get('error')} "
                                     "| | | | | | | | |")
                        continue
                    draw = "WebGL" if r.get("gpu") else "CPU"
                    lines.append(
                        f"| {moment} | {build} | {r['canvas'][0]}×{r['canvas'][1]} {draw} "
                        f"| {r.get('cpu_mean_ms')} | {r.get('cpu_p99_ms')} | {r.get('wall_p99_ms')} "
                        f"| {r.get('main_cpu_pct')} | {r.get('main_thread_pct')} | {r.get('raf_per_s')} "
                        f"| {r.get('shown_per_s')} | {r.get('ticks_per_s')} "
                        f"| {r.get('worst_gap_ms')} |")
            lines.append("")
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("builds", nargs="+", help="NAME=BUILD_DIR of a -DORCH_WEB_BENCH=ON build")
    p.add_argument("--devices", default=",".join(DEVICES))
    p.add_argument("--moments", default=",".join(MOMENTS))
    p.add_argument("--throttle", default="1,4")
    p.add_argument("--json")
    p.add_argument("--markdown")
    p.add_argument("--pictures", help="folder for each moment's WebGL and CPU pictures (PNG)")
    p.add_argument("--repeat", type=int, default=1,
                   help="plays of each moment and build, in turn; each figure their median")
    args = p.parse_args()
    builds = []
    for given in args.builds:
        name, _, path = given.partition("=")
        if not path or not os.path.exists(os.path.join(path, "orchardale.js")):
            print(f"web-bench: {given}: want NAME=BUILD_DIR with orchardale.js in it")
            return 2
        builds.append((name, path))
    devices = args.devices.split(",")
    moments = args.moments.split(",")
    throttles = [int(t) for t in args.throttle.split(",")]
    for d in devices:
        if d not in DEVICES:
            print(f"web-bench: no device {d} (one of {', '.join(DEVICES)})")
            return 2
    for m in moments:
        if m not in MOMENTS:
            print(f"web-bench: no moment {m} (one of {', '.join(MOMENTS)})")
            return 2
    servers = {name: serve(os.path.abspath(path)) for name, path in builds}
    clear_dir = tempfile.mkdtemp(prefix="orch-web-bench-")
    with open(os.path.join(clear_dir, "index.html"), "w") as f:
        f.write(CLEAR_PAGE)
    servers["clear"] = serve(clear_dir)
    urls = {name: f"http://127.0.0.1:{s.server_address[1]}/index.html" for name, s in servers.items()}
    results, plays = {}, {}
    failed = False
    try:
        for device in devices:
            try:
                b = open_browser(device)
            except BrowserUnavailable as e:
                print(f"web-bench: SKIPPED: {e}")
                return 77
            try:
                for throttle in throttles:
                    key = f"{device}/{throttle}/clear"
                    results[key] = measure_clear(b, urls["clear"], throttle)
                    print(key, json.dumps(results[key]), flush=True)
                    # The builds one after the other for each moment (side by side in time), and
                    # the moments again for each repeat.
                    for attempt in range(args.repeat):
                        for moment in moments:
                            for name, _ in builds:
                                key = f"{device}/{throttle}/{name}/{moment}"
                                try:
                                    shots = (args.pictures and throttle == throttles[0] and
                                             attempt == 0 and
                                             os.path.join(args.pictures, f"{device}-{name}"))
                                    r = measure_moment(b, urls[name], moment, throttle,
                                                       cpu=name.endswith("-cpu"), pictures=shots)
                                except (AssertionError, RuntimeError) as e:
                                    r = {"error": str(e)}
                                    failed = True
                                plays.setdefault(key, []).append(r)
                                print(key, json.dumps(r), flush=True)
                    for moment in moments:
                        for name, _ in builds:
                            key = f"{device}/{throttle}/{name}/{moment}"
                            results[key] = median_of(plays[key])
            finally:
                b.close()
    finally:
        for s in servers.values():
            s.shutdown()
    table = markdown(results, [n for n, _ in builds], devices, moments, throttles)
    print(table)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)
    if args.markdown:
        with open(args.markdown, "w") as f:
            f.write(table + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
