// The page around the game: fits a portrait frame to the window (bars on a landscape screen),
// turns the first finger or the mouse, the wheel, keys and the page's visibility into calls of
// the game, and offers window.orchardale for diagnostics (the probe, when home showed, fps).
"use strict";
(function () {
  var canvas = document.getElementById("canvas");
  var status = document.getElementById("status");
  // The game is 480 design units wide; a screen wider than 3:4 gets a 480 x 800-shaped frame.
  var MAX_ASPECT = 0.75, FRAME_ASPECT = 0.6, MAX_PIXELS = 1200000;

  function frameCss() {
    var w = window.innerWidth, h = window.innerHeight;
    if (w / h > MAX_ASPECT) w = Math.round(h * FRAME_ASPECT);
    return { w: w, h: h };
  }
  // The canvas keeps the pixel size it started with (the game fits its screen once); later
  // changes of the window scale it, bars where the aspect differs.
  var start = frameCss();
  var ratio = Math.min(window.devicePixelRatio || 1, 2);
  if (start.w * start.h * ratio * ratio > MAX_PIXELS)
    ratio = Math.sqrt(MAX_PIXELS / (start.w * start.h));
  canvas.width = Math.max(1, Math.round(start.w * ratio));
  canvas.height = Math.max(1, Math.round(start.h * ratio));
  function place() {
    var k = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
    canvas.style.width = Math.floor(canvas.width * k) + "px";
    canvas.style.height = Math.floor(canvas.height * k) + "px";
  }
  place();
  window.addEventListener("resize", place);

  // The audio context takes a while to start the first time: made now, while the game loads.
  var AC = window.AudioContext || window.webkitAudioContext;
  var audio = null;
  try { audio = AC ? new AC() : null; } catch (e) { audio = null; }

  var started = false;
  var diag = window.orchardale = { startedAt: null, homeAt: null, fps: 0 };
  var Module = window.Module = {
    canvas: canvas,
    orchAudioContext: audio,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (t) { if (!started) status.textContent = t || "Loading Orchardale…"; },
    orchStarted: function () {
      started = true;
      diag.startedAt = performance.now();
      status.remove();
      watchHome();
    },
  };

  function toCanvas(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  // The first finger (or the left mouse button) plays; others are ignored until it lifts.
  var finger = null;
  function pointer(phase, e) {
    if (!started) return;
    var p = toCanvas(e);
    Module._orch_web_pointer(phase, p[0], p[1]);
  }
  canvas.addEventListener("pointerdown", function (e) {
    if (finger !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
    finger = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    canvas.focus();
    pointer(0, e);
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", function (e) {
    if (e.pointerId === finger) pointer(1, e);
  });
  canvas.addEventListener("pointerup", function (e) {
    if (e.pointerId !== finger) return;
    finger = null;
    pointer(2, e);
  });
  canvas.addEventListener("pointercancel", function (e) {
    if (e.pointerId !== finger) return;
    finger = null;
    pointer(3, e);
  });
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  canvas.addEventListener("wheel", function (e) {
    e.preventDefault();
    if (!started || e.deltaY === 0) return;
    var per = e.deltaMode === 1 ? 3 : e.deltaMode === 2 ? 1 : 100;  // lines, pages, pixels
    var p = toCanvas(e);
    Module._orch_web_wheel(p[0], p[1], -e.deltaY / per);
  }, { passive: false });

  var KEYS = { Escape: 6, Backspace: 7, Tab: 8, Enter: 11, " ": 20, ArrowLeft: 26, ArrowRight: 27,
               ArrowUp: 28, ArrowDown: 29 };
  function key(down, e) {
    if (!started || e.repeat || !(e.key in KEYS)) return;
    Module._orch_web_key(KEYS[e.key], down);
    e.preventDefault();
  }
  window.addEventListener("keydown", function (e) { key(1, e); });
  window.addEventListener("keyup", function (e) { key(0, e); });
  document.addEventListener("visibilitychange", function () {
    if (started) Module._orch_web_visibility(document.hidden ? 1 : 0);
  });

  // Diagnostics: what the game shows now, when the home scene first showed (ms after the page
  // began loading), and the frame rate over the last second.
  diag.probe = function () { return JSON.parse(Module.UTF8ToString(Module._orch_probe())); };
  // A point the probe names, in page (CSS) pixels.
  diag.point = function (name) {
    var p = diag.probe().points[name];
    if (!p) return null;
    var r = canvas.getBoundingClientRect();
    return [r.left + p[0] * r.width / canvas.width, r.top + p[1] * r.height / canvas.height];
  };
  function watchHome() {
    var lastFrames = Module._orch_web_frames(), lastAt = performance.now();
    function tick() {
      var now = performance.now();
      if (diag.homeAt === null && diag.probe().scene === "home") diag.homeAt = now;
      if (now - lastAt >= 1000) {
        var f = Module._orch_web_frames();
        diag.fps = (f - lastFrames) * 1000 / (now - lastAt);
        lastFrames = f;
        lastAt = now;
      }
      requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  }
})();
