// The page around the game: shows the game's loading art with the download's bar, fetches the
// program and the first package (and the later one in the background), fits a portrait frame to
// the viewport at the device's pixels (bars on a landscape screen; re-fitted at once when the
// phone turns), turns the first finger or the mouse, the wheel, keys and the page's life cycle into
// calls of the game, registers the service worker, and offers window.orchardale for
// diagnostics (the probe, when the art and the home scene showed, fps).
"use strict";
(function () {
  var FILES = window.ORCH_FILES;
  var frame = document.getElementById("frame");
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var notice = document.getElementById("notice");
  var failed = document.getElementById("failed");
  var diag = window.orchardale = { artAt: null, startedAt: null, homeAt: null, fps: 0,
                                   laterAt: null, encoding: {} };

  // The program and the first package count toward the bar, by the bytes the game receives.
  var progress = { got: {}, total: FILES["orchardale.wasm"].size + FILES.home.size };

  // --- fitting
  // The game is 480 design units wide: a screen at most 3:4 wide is its frame whole; a wider one
  // (a turned phone, a desktop browser) gets a 480 x 800-shaped frame, centred, with bars at the
  // sides. Each new viewport is fitted at once and the game is told its new frame (it lays its
  // menus out again; a level in play keeps its layout, drawn with bars, until it is left).
  var MAX_ASPECT = 0.75, FRAME_ASPECT = 0.6, MAX_RATIO = 3;
  var started = false;
  function fit() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var a = vw / vh > MAX_ASPECT ? FRAME_ASPECT : vw / vh;
    var w = vw, h = vh;
    if (w / h > a) w = Math.round(h * a); else h = Math.round(w / a);
    frame.style.width = w + "px";
    frame.style.height = h + "px";
    frame.style.left = Math.floor((vw - w) / 2) + "px";
    frame.style.top = Math.floor((vh - h) / 2) + "px";
    // The canvas has a pixel for every device pixel it covers (up to three a CSS pixel).
    var ratio = Math.min(window.devicePixelRatio || 1, MAX_RATIO);
    var pw = Math.max(1, Math.round(w * ratio)), ph = Math.max(1, Math.round(h * ratio));
    if (canvas.width !== pw || canvas.height !== ph) {
      canvas.width = pw;
      canvas.height = ph;
      if (started) Module._orch_web_canvas_size(pw, ph);
    }
    placeLoadingArt(w, h);
  }
  // The loading art where the game's preload scene draws it: the picture over the frame, the bar
  // and its text at 0.55 of the height, sized in design units.
  function placeLoadingArt(w, h) {
    if (!document.getElementById("bar-clip")) return;  // gone once the game draws
    var u = w / 480, winH = h / u, scaleY = winH / 800, small = winH / 480 <= 1.34;
    var s = small ? scaleY : 1, cy = 0.45 * h;
    function put(id, x, y, iw, ih) {
      var e = document.getElementById(id);
      e.style.left = x + "px";
      e.style.top = y + "px";
      e.style.width = iw + "px";
      e.style.height = ih + "px";
    }
    put("loading-back", 0.5 * w, cy, 344 * u * s, 46 * u * s);
    put("loading-text", 0.5 * w, cy, 148 * u, 45 * u * scaleY);
    var bw = 330 * u * s, bh = 32 * u * s;
    var clip = document.getElementById("bar-clip");
    clip.style.left = (0.501 * w - bw / 2) + "px";
    clip.style.top = (cy - u) + "px";
    clip.style.height = bh + "px";
    clip.dataset.full = bw;
    var bar = document.getElementById("loading-bar");
    bar.style.width = bw + "px";
    bar.style.height = bh + "px";
    showProgress();
  }
  fit();
  ["resize", "orientationchange"].forEach(function (t) { window.addEventListener(t, fit); });
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

  // The art is on screen once its four pictures are.
  var art = [loading.querySelector("#loading-back"), loading.querySelector("#loading-bar"),
             loading.querySelector("#loading-text")];
  var bgImage = new Image();
  bgImage.src = FILES["loading.jpg"].name;
  art.push(bgImage);
  (function artShown() {
    if (art.every(function (img) { return img.complete; })) diag.artAt = performance.now();
    else requestAnimationFrame(artShown);
  })();

  // --- downloads
  function showProgress() {
    var clip = document.getElementById("bar-clip");
    if (!clip) return;  // the game draws its own bar now
    var got = 0;
    for (var k in progress.got) if (k !== "core") got += progress.got[k];
    clip.style.width = (Number(clip.dataset.full || 0) * Math.min(1, got / progress.total)) + "px";
  }
  // A file fetched in pieces: `piece` sees each as it arrives (then the promise has nothing),
  // else the promise has the whole file.
  function download(key, counted, piece) {
    var name = FILES[key].name;
    return fetch(name).then(function (r) {
      if (!r.ok) throw new Error(name + ": " + r.status);
      diag.encoding[key] = r.headers.get("Content-Encoding") || "identity";
      if (!r.body || !r.body.getReader) {
        return r.arrayBuffer().then(function (b) {
          if (!piece) return b;
          piece(new Uint8Array(b));
        });
      }
      var reader = r.body.getReader(), parts = [], got = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) return;
          if (piece) piece(step.value); else parts.push(step.value);
          got += step.value.length;
          if (counted || key === "core") { progress.got[key] = got; showProgress(); }
          if (key === "core") showWaiting(got / FILES.core.size);
          return pump();
        });
      }
      return pump().then(function () {
        if (piece) return;
        var all = new Uint8Array(got), at = 0;
        parts.forEach(function (p) { all.set(p, at); at += p.length; });
        return all.buffer;
      });
    });
  }
  // A Play (or a level) waiting for the menus' and chapter 1's art: a thin bar of the page's own
  // along the frame's foot shows how much is in.
  var waitBar = document.getElementById("waiting"), waitShown = false;
  function showWaiting(share) {
    if (share === null || share >= 1) {
      waitBar.style.display = "none";
      return;
    }
    if (waitShown) {
      waitBar.style.display = "block";
      waitBar.firstElementChild.style.width = (100 * share) + "%";
    }
  }
  function fail(why) {
    console.warn("Orchardale could not load: " + why);
    failed.textContent = "Orchardale could not load (" + why + "). Check the connection and reload.";
    failed.style.display = "block";
  }

  // A package: "ORCHPAK1", the length of a JSON index of [path, size], the index, the bytes of
  // each file in turn. Read as it arrives: each file goes to `place` once its last byte is in.
  function Unpacker(place) {
    var head = new Uint8Array(0), need = 12, index = null, entry = 0, file = null, filled = 0;
    var self = this;
    self.done = false;
    function next() {
      // Files of no bytes are complete at once.
      while (entry < index.length && index[entry][1] === 0) {
        place(index[entry][0], new Uint8Array(0));
        entry++;
      }
      if (entry === index.length) { self.done = true; return; }
      file = new Uint8Array(index[entry][1]);
      filled = 0;
    }
    self.push = function (chunk) {
      var at = 0;
      while (at < chunk.length && !self.done) {
        if (index === null) {
          var take = Math.min(need - head.length, chunk.length - at);
          var grown = new Uint8Array(head.length + take);
          grown.set(head);
          grown.set(chunk.subarray(at, at + take), head.length);
          head = grown;
          at += take;
          if (head.length < need) return;
          if (need === 12) {
            if (String.fromCharCode.apply(null, head.subarray(0, 8)) !== "ORCHPAK1")
              throw new Error("not a package");
            need = 12 + new DataView(head.buffer).getUint32(8, true);
            continue;
          }
          index = JSON.parse(new TextDecoder().decode(head.subarray(12)));
          next();
          continue;
        }
        var part = Math.min(file.length - filled, chunk.length - at);
        file.set(chunk.subarray(at, at + part), filled);
        filled += part;
        at += part;
        if (filled === file.length) {
          place(index[entry][0], file);
          entry++;
          next();
        }
      }
    };
  }
  // Files go into the game's file system as soon as it exists; those before wait for it.
  var early = [], fsReady = false;
  function place(path, bytes) {
    if (!fsReady) { early.push([path, bytes]); return; }
    var dir = path.substring(0, path.lastIndexOf("/"));
    if (dir) Module.FS.mkdirTree(dir);
    Module.FS.writeFile(path, bytes);
  }

  // The program and the home scene's package start at once, the rest of the menus and chapter 1
  // right after. The game starts when the program and the loading art are in; its preload scene
  // takes the sheets as they arrive, and the home scene's Play waits for the rest.
  function unpacked(key, counted) {
    var files = new Unpacker(place);
    return download(key, counted, function (chunk) { files.push(chunk); }).then(function () {
      if (!files.done) throw new Error(FILES[key].name + " ends early");
    });
  }
  var wasm = download("orchardale.wasm", true);
  var home = unpacked("home", true).then(function () { diag.homePackAt = performance.now(); });
  var directLevel = /[#&]edit=/.test(location.hash) || /[?&]level=/.test(location.search);
  var core = home.then(function () { return unpacked("core", false); }).then(function () {
    diag.coreAt = performance.now();
    showWaiting(null);
    if (started || directLevel) fetchLater();
  });
  // The loading art is the game's too: the copies the page shows (from the browser's cache).
  var artNames = Object.keys(FILES).filter(function (k) { return /^loading/.test(k); });
  var artFiles = Promise.all(artNames.map(function (k) { return download(k, false); }));
  [wasm, home, core, artFiles].forEach(function (p) { p.catch(function (e) { fail(e.message); }); });

  var laterArrived = false, laterAsked = false, laterDone;
  var laterIn = new Promise(function (ok) { laterDone = ok; });
  function fetchLater() {
    if (laterAsked) return;
    laterAsked = true;
    unpacked("later", false).then(function () {
      laterArrived = true;
      diag.laterAt = performance.now();
      laterDone();
      // Everything is in the browser's cache now: the worker keeps its copies from there, not
      // from the network (on the first visit it would download it all a second time).
      registerWorker();
      if (started) Module._orch_web_later_arrived();  // else the game starts with them
    }).catch(function (e) {
      console.warn("Orchardale: the later chapters' art did not arrive (" + e.message + "); trying again");
      laterAsked = false;
      setTimeout(fetchLater, 5000);
    });
  }

  // --- the game
  var Module = window.Module = {
    canvas: canvas,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    locateFile: function (path) {
      return path === "orchardale.wasm" ? FILES["orchardale.wasm"].name : path;
    },
    instantiateWasm: function (imports, receive) {
      wasm.then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function (r) { receive(r.instance, r.module); }, function (e) { fail(e.message); });
      return {};
    },
    preRun: [function () {
      fsReady = true;
      early.forEach(function (f) { place(f[0], f[1]); });
      early = [];
      Module.addRunDependency("orch-art");
      artFiles.then(function (got) {
        artNames.forEach(function (k, i) { place("/assets/" + k, new Uint8Array(got[i])); });
        Module.removeRunDependency("orch-art");
      }).catch(function (e) { fail(e.message); });
      // A level opened from the address (handed over by the level editor, or the measuring
      // page's) starts without the preload scene, which would wait for each sheet: the game
      // starts once all the art is there.
      if (directLevel) {
        Module.addRunDependency("orch-level");
        laterIn.then(function () { Module.removeRunDependency("orch-level"); });
      }
    }],
    orchStarted: function () {
      started = true;
      fit();  // a viewport that changed while the program loaded
      Module._orch_web_canvas_size(canvas.width, canvas.height);
      diag.startedAt = performance.now();
      // The preload scene draws the same art: the page's copy goes once it has a frame.
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          loading.style.opacity = "0";
          setTimeout(function () { loading.remove(); }, 250);
        });
      });
      watchHome();
      if (diag.coreAt !== undefined) fetchLater();
    },
    // Whether art is still on its way: the home scene's (0), the rest of the menus and chapter 1
    // (1), the chapters after (2 and up).
    orchArtPending: function (chapter) {
      if (chapter <= 0) return diag.homePackAt === undefined;
      var pending = chapter === 1 ? diag.coreAt === undefined : !laterArrived;
      if (pending && chapter === 1 && !waitShown) {
        waitShown = true;
        showWaiting((progress.got.core || 0) / FILES.core.size);
      }
      return pending;
    },
    // A notice of the page's own (progress that cannot be kept), for a few seconds.
    orchNotice: function (text) {
      notice.textContent = text;
      notice.style.display = "block";
      clearTimeout(notice.timer);
      notice.timer = setTimeout(function () { notice.style.display = "none"; }, 6000);
    },
  };
  var script = document.createElement("script");
  script.src = FILES["orchardale.js"].name;
  script.onerror = function () { fail(FILES["orchardale.js"].name + " did not load"); };
  document.body.appendChild(script);

  // --- input
  function toCanvas(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  // The first finger (or the left mouse button) plays; others are ignored until it lifts. A
  // touch the system takes away (a call, its own gesture) ends as a cancel.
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
  // Some browsers cancel the touch without a pointer cancel.
  canvas.addEventListener("touchcancel", function (e) {
    if (finger === null || !e.changedTouches.length) return;
    finger = null;
    pointer(3, e.changedTouches[0]);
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

  // --- life cycle
  // Out of sight, put away (pagehide) or frozen, the game is in the background: the frame loop
  // and the sound stop; everything it stores is already written.
  var away = { hidden: false, gone: false, frozen: false };
  function lifeCycle(what, value) {
    away[what] = value;
    if (started) Module._orch_web_visibility(away.hidden || away.gone || away.frozen ? 1 : 0);
  }
  document.addEventListener("visibilitychange", function () { lifeCycle("hidden", document.hidden); });
  window.addEventListener("pagehide", function () { lifeCycle("gone", true); });
  window.addEventListener("pageshow", function () { lifeCycle("gone", false); });
  document.addEventListener("freeze", function () { lifeCycle("frozen", true); });
  document.addEventListener("resume", function () { lifeCycle("frozen", false); });

  // --- install and offline: the worker keeps this build's files.
  function registerWorker() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("orchardale-sw.js").then(function (r) {
      diag.worker = r;
    }, function (e) { console.warn("Orchardale: no offline copy (" + e.message + ")"); });
  }

  // --- diagnostics: what the game shows now, when the art and the home scene first showed (ms
  // after the page began loading), and the frame rate over the last second.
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
