// The level editor's worker: the editor's program (the game's reader and checker, the kit's
// writer and design checks, the bot) in a thread of its own. One worker answers the page's
// checks; the others play the bot's games, one game a task, so that a changed level stops them
// at once.
/* global OrchardaleEditor, importScripts */
"use strict";
importScripts("../orchardale-editor.js");

const ready = OrchardaleEditor({
  locateFile: (name) => "../" + name,
  print: () => {},
  printErr: () => {},
});

let generation = 0; // the games of an older level are dropped

function call(m, name, types, args) {
  return m.ccall(name, "string", types, args);
}

async function check(m, msg) {
  const written = call(m, "orch_editor_write", ["string"], [JSON.stringify(msg.level)]);
  if (written.startsWith("{")) return { id: msg.id, error: JSON.parse(written).error };
  const problems = JSON.parse(call(m, "orch_editor_check", ["string", "number", "number"],
                                   [written, msg.chapter, msg.levelNumber]));
  return { id: msg.id, text: written, problems };
}

function playNext(m, gen, tasks, at) {
  if (gen !== generation) return;
  if (at >= tasks.length) {
    postMessage({ kind: "done", gen });
    return;
  }
  const t = tasks[at];
  const line = call(m, "orch_editor_game", ["string", "number", "number"], [t.player, t.seed, t.index]);
  postMessage({ kind: "game", gen, player: t.player, index: t.index, line });
  setTimeout(() => playNext(m, gen, tasks, at + 1), 0);
}

onmessage = async (e) => {
  const msg = e.data;
  const m = await ready;
  if (msg.kind === "check") {
    postMessage({ kind: "checked", ...(await check(m, msg)) });
  } else if (msg.kind === "checkText") {
    const problems = JSON.parse(call(m, "orch_editor_check", ["string", "number", "number"],
                                     [msg.text, msg.chapter, msg.levelNumber]));
    postMessage({ kind: "checkedText", id: msg.id, problems });
  } else if (msg.kind === "read") {
    postMessage({ kind: "read", id: msg.id, ...JSON.parse(call(m, "orch_editor_read", ["string"], [msg.text])) });
  } else if (msg.kind === "summary") {
    const s = call(m, "orch_editor_summary", ["string", "string", "number", "string"],
                   [msg.label, msg.player, msg.seed, msg.lines.join("\n")]);
    postMessage({ kind: "summary", id: msg.id, player: msg.player, summary: JSON.parse(s) });
  } else if (msg.kind === "play") {
    generation = msg.gen;
    const ok = m.ccall("orch_editor_load", "number", ["string", "number", "number"],
                       [msg.text, msg.chapter, msg.levelNumber]);
    if (!ok) {
      postMessage({ kind: "refused", gen: msg.gen });
      return;
    }
    playNext(m, msg.gen, msg.tasks, 0);
  } else if (msg.kind === "stop") {
    generation = msg.gen;
  }
};
postMessage({ kind: "hello" });
