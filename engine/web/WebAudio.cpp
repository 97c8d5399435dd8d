// Web Audio back end. The audio context is made on the first touch or key (browsers allow sound
// only after one); requests made before then are kept and played as far as they still make
// sense (the effects are decoded, the music starts, effects asked for before are dropped).
#include "engine/web/WebAudio.h"

#include <emscripten.h>

#include "engine/base/FileUtils.h"

// clang-format off
EM_JS(void, orch_audio_init, (), {
  if (Module.orchAudio) return;
  var AC = window.AudioContext || window.webkitAudioContext;
  var a = Module.orchAudio = { ctx: null, buffers: {}, pending: {}, music: null, musicGain: null,
                               musicPath: "", musicLoop: true, musicVolume: 1, effects: [],
                               preloads: [] };
  if (!AC) return;
  // The context is made on the first touch or key, the moment a browser lets it sound (made
  // sooner, it would start suspended and the console would say so). What was asked for before
  // then: the effects to decode and the music to start.
  var gesture = function() {
    if (!a.ctx) {
      try { a.ctx = new AC(); } catch (e) { return; }
      a.musicGain = a.ctx.createGain();
      a.musicGain.gain.value = a.musicVolume;
      a.musicGain.connect(a.ctx.destination);
      a.preloads.forEach(function(p) { a.load(p, null); });
      a.preloads = [];
      if (a.musicPath) a.startMusic();
    }
    if (a.ctx.state === "suspended" && !document.hidden && !a.away) a.ctx.resume();
  };
  ["pointerdown", "keydown", "touchend"].forEach(function(t) {
    window.addEventListener(t, gesture, { capture: true });
  });
  // Decoded once; `then` runs with the buffer (or null when it cannot be decoded). A file not in
  // place yet (its package still on its way) is tried again the next time it is asked for.
  a.load = function(path, then) {
    if (a.buffers[path] !== undefined) { if (then) then(a.buffers[path]); return; }
    if (a.pending[path]) { if (then) a.pending[path].push(then); return; }
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { bytes = null; }
    if (!bytes) { if (then) then(null); return; }
    a.pending[path] = then ? [then] : [];
    var done = function(buf) {
      a.buffers[path] = buf;
      var waiting = a.pending[path]; delete a.pending[path];
      waiting.forEach(function(f) { f(buf); });
    };
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    a.ctx.decodeAudioData(copy).then(done, function() { done(null); });
  };
  a.startMusic = function() {
    if (a.music) { try { a.music.stop(); } catch (e) {} a.music = null; }
    var path = a.musicPath;
    if (!path || !a.ctx) return;
    a.load(path, function(buf) {
      if (!buf || a.musicPath !== path || a.music) return;
      var src = a.ctx.createBufferSource();
      src.buffer = buf;
      src.loop = a.musicLoop;
      src.connect(a.musicGain);
      src.start();
      a.music = src;
    });
  };
});

EM_JS(void, orch_audio_music, (const char* path, int loop), {
  var a = Module.orchAudio; if (!a) return;
  a.musicPath = UTF8ToString(path); a.musicLoop = !!loop;
  a.startMusic();
});

EM_JS(void, orch_audio_music_stop, (), {
  var a = Module.orchAudio; if (!a) return;
  a.musicPath = "";
  if (a.music) { try { a.music.stop(); } catch (e) {} a.music = null; }
});

EM_JS(void, orch_audio_music_volume, (double v), {
  var a = Module.orchAudio; if (!a) return;
  a.musicVolume = v;
  if (a.musicGain) a.musicGain.gain.value = v;
});

EM_JS(void, orch_audio_preload, (const char* path), {
  var a = Module.orchAudio; if (!a) return;
  if (a.ctx) a.load(UTF8ToString(path), null); else a.preloads.push(UTF8ToString(path));
});

EM_JS(void, orch_audio_effect, (const char* path, int loop, double pitch, double pan, double gain), {
  var a = Module.orchAudio; if (!a || !a.ctx) return;
  var asked = performance.now();
  a.load(UTF8ToString(path), function(buf) {
    // An effect still decoding when its moment has passed stays silent.
    if (!buf || a.ctx.state !== "running" || performance.now() - asked > 250) return;
    var src = a.ctx.createBufferSource();
    src.buffer = buf;
    src.loop = !!loop;
    src.playbackRate.value = pitch > 0 ? pitch : 1;
    var g = a.ctx.createGain();
    g.gain.value = gain;
    var out = g;
    if (pan !== 0 && a.ctx.createStereoPanner) {
      var p = a.ctx.createStereoPanner(); p.pan.value = pan; g.connect(p); out = p;
    }
    out.connect(a.ctx.destination);
    src.connect(g);
    src.start();
    a.effects.push(src);
    src.onended = function() { var i = a.effects.indexOf(src); if (i >= 0) a.effects.splice(i, 1); };
  });
});

EM_JS(void, orch_audio_effects_stop, (), {
  var a = Module.orchAudio; if (!a || !a.ctx) return;
  a.effects.forEach(function(s) { try { s.stop(); } catch (e) {} });
  a.effects = [];
});

EM_JS(void, orch_audio_suspend, (int hidden), {
  var a = Module.orchAudio; if (!a) return;
  a.away = !!hidden;
  if (!a.ctx) return;
  if (hidden) a.ctx.suspend(); else a.ctx.resume();
});

EM_JS(void, orch_audio_files_arrived, (), {
  var a = Module.orchAudio; if (!a) return;
  if (a.musicPath && !a.music) a.startMusic();
});
// clang-format on

namespace ox {

namespace {
std::string full(const std::string& path) {
  std::string f = FileUtils::instance().fullPathForFilename(path);
  return f.empty() ? path : f;
}
}  // namespace

WebAudio::WebAudio() {
  orch_audio_init();
}

void WebAudio::playBackgroundMusic(const std::string& path, bool loop) {
  musicPlaying_ = true;
  orch_audio_music(full(path).c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic(bool) {
  musicPlaying_ = false;
  orch_audio_music_stop();
}

void WebAudio::setBackgroundMusicVolume(float volume) {
  musicVolume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
  orch_audio_music_volume(musicVolume_);
}

void WebAudio::preloadEffect(const std::string& path) {
  orch_audio_preload(full(path).c_str());
}

unsigned WebAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) {
  orch_audio_effect(full(path).c_str(), loop ? 1 : 0, pitch, pan, gain);
  return nextId_++;
}

void WebAudio::stopAllEffects() {
  orch_audio_effects_stop();
}

void WebAudio::suspend(bool hidden) {
  orch_audio_suspend(hidden ? 1 : 0);
}

void WebAudio::filesArrived() {
  orch_audio_files_arrived();
}

}  // namespace ox
