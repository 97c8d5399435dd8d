// The level editor's page: the level as the kit's JSON, the tools that change it, undo and redo,
// the checks after every change (the kit's words, the cell marked), the bot's games in workers
// with their figures, open / save / paste / a link carrying the level, and playing it.
"use strict";

const BLOCKERS = [ // the seventeen lists of a level file, in file order, with their sprites
  ["list_brick1", "brick (2 layers)", "brick1.png"], ["list_brick2", "brick", "brick2.png"],
  ["list_lock1", "lock", "lock.png"], ["list_lock2", "double lock", "lockX.png"],
  ["list_ice1", "ice (2 layers)", "ice_shang.png"], ["list_ice2", "ice", "ice_xia.png"],
  ["list_cream1", "cream 5", "cream1.png"], ["list_cream2", "cream 4", "cream2.png"],
  ["list_cream3", "cream 3", "cream3.png"], ["list_cream4", "cream 2", "cream4.png"],
  ["list_cream5", "cream 1", "cream5.png"], ["list_virus", "virus", "virus.png"],
  ["list_virus_shooter", "virus shooter", "virus_shooter.png"],
  ["list_cat1", "small creature", "moveable2.png"], ["list_cat2", "big creature", "moveable1.png"],
  ["list_wx1", "coil piece", "wenxiang.png"], ["list_wx2", "double coil piece", "wenxiangX.png"],
];
const BRICKS = new Set(["list_brick1", "list_brick2"]); // under the piece; the rest stand over it
const TOOLS = [
  ["outline", "show / hide cells", "cube1.png"],
  ...BLOCKERS.map(([key, name, img]) => [key, name, img]),
  ["bomb", "timer bomb", "candy0t.png"], ["portal", "portal pair", "sp_bright.png"],
  ["wallRight", "wall on the right", "stick.png"], ["wallDown", "wall below", "stick.png"],
  ["noNew", "no new pieces", "gift_no.png"], ["exit", "fruit exit", "arrow.png"],
  ["erase", "erase the cell", "btn_close.png"],
];
// The bot's players, the ones a designer reads first first (docs/bot.md).
const PLAYERS = ["greedy", "regular", "new", "skilled"];
const GAMES = 200;

const $ = (id) => document.getElementById(id);
const state = {
  level: emptyLevel(), tool: "outline", pendingPortal: -1, undo: [], redo: [],
  text: "", problems: [], checkId: 0, gen: 0, results: {}, summaries: {}, started: 0,
  timing: {},
};

function emptyLevel() {
  const blockers = {};
  for (const [key] of BLOCKERS) blockers[key] = [];
  return { moves: true, limit: 20, score: 3000, colours: 5, fruit0: 0, fruit1: 0, exits: [],
           candy: [0, 0, 0, 0], cream: 0, king: 0, blockers, hidden: [], portals: [],
           walls_right: [], walls_down: [], no_new: [], bombs: [] };
}
const copy = (v) => JSON.parse(JSON.stringify(v));
const without = (list, k) => list.filter((c) => c !== k);
const toggle = (list, k) => (list.includes(k) ? without(list, k) : [...list, k]);

// ----- workers

const workers = { service: null, players: [] };
const waiting = new Map();
let nextId = 1;

function ask(msg) {
  return new Promise((resolve) => {
    const id = nextId++;
    waiting.set(id, resolve);
    workers.service.postMessage({ ...msg, id });
  });
}

function startWorkers() {
  workers.service = new Worker("editor/editor-worker.js");
  workers.service.onerror = (e) => status("The checks stopped: " + (e.message || "an error") + "; reload the page");
  workers.service.onmessage = (e) => {
    const r = waiting.get(e.data.id);
    if (r) waiting.delete(e.data.id), r(e.data);
  };
  const n = Math.max(1, Math.min(4, navigator.hardwareConcurrency || 2));
  for (let i = 0; i < n; ++i) {
    const w = new Worker("editor/editor-worker.js");
    w.onmessage = (e) => onGame(e.data);
    // A game the program could not finish (it ran out of memory, say) stops that worker's share.
    w.onerror = (e) => { $("timing").textContent = "A bot worker stopped: " + (e.message || "an error"); };
    workers.players.push(w);
  }
  state.workers = n;
}

// ----- the board

function cellOf(k) { return $("board").children[k]; }

function buildBoard() {
  const board = $("board");
  for (let k = 0; k < 81; ++k) {
    const d = document.createElement("div");
    d.className = "cell" + ((Math.floor(k / 9) + (k % 9)) % 2 ? " odd" : "");
    d.dataset.cell = k;
    d.setAttribute("role", "gridcell");
    d.addEventListener("pointerdown", (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      // A finger's pointer is held by the cell it went down on: let it go, so that the cells
      // it moves over are told.
      if (d.hasPointerCapture(e.pointerId)) d.releasePointerCapture(e.pointerId);
      strokeStart(k);
    });
    d.addEventListener("pointerenter", () => strokeOver(k));
    board.appendChild(d);
  }
}

function img(src, cls) {
  const i = document.createElement("img");
  i.src = "editor/sprites/" + src;
  if (cls) i.className = cls;
  return i;
}
function tag(text, cls) {
  const s = document.createElement("span");
  s.className = "tag " + cls;
  s.textContent = text;
  return s;
}

function drawBoard() {
  const l = state.level;
  const bad = new Map();
  for (const p of state.problems) if (p.cell >= 0) bad.set(p.cell, (bad.get(p.cell) || []).concat(p.message));
  for (let k = 0; k < 81; ++k) {
    const d = cellOf(k);
    d.replaceChildren();
    const hidden = l.hidden.includes(k);
    d.classList.toggle("hidden", hidden);
    d.classList.toggle("wall-right", l.walls_right.includes(k));
    d.classList.toggle("wall-down", l.walls_down.includes(k));
    d.classList.toggle("bad", bad.has(k));
    d.classList.toggle("pending", state.pendingPortal === k);
    d.title = bad.has(k) ? bad.get(k).join("\n") : "cell " + k;
    for (const [key, , src] of BLOCKERS)
      if (l.blockers[key].includes(k)) d.appendChild(img(src, BRICKS.has(key) ? "under" : ""));
    const bomb = l.bombs.find(([c]) => c === k);
    if (bomb) d.appendChild(img("candy0t.png")), d.appendChild(tag(String(bomb[1]), "count"));
    l.portals.forEach(([a, b], i) => {
      if (a === k) d.appendChild(tag("P" + (i + 1) + "↓", "portal"));
      if (b === k) d.appendChild(tag("P" + (i + 1) + "↑", "portal"));
    });
    if (l.no_new.includes(k)) d.appendChild(tag("⊘", "nonew"));
    if (l.exits.includes(k)) d.appendChild(img("arrow.png", "exit"));
  }
}

// ----- tools

function buildTools() {
  const tools = $("tools");
  for (const [key, name, src] of TOOLS) {
    const b = document.createElement("button");
    b.dataset.tool = key;
    b.appendChild(img(src));
    b.appendChild(document.createTextNode(name));
    b.addEventListener("click", () => chooseTool(key));
    tools.appendChild(b);
  }
  const count = document.createElement("label");
  count.innerHTML = 'Bomb count <input id="bombCount" type="number" min="1" value="10">';
  tools.appendChild(count);
  chooseTool("outline");
}

function chooseTool(key) {
  state.tool = key;
  state.pendingPortal = -1;
  for (const b of $("tools").querySelectorAll("button")) b.classList.toggle("on", b.dataset.tool === key);
  drawBoard();
}

// Whether cell k holds what the tool places.
function holds(l, tool, k) {
  if (tool === "outline") return l.hidden.includes(k);
  if (l.blockers[tool]) return l.blockers[tool].includes(k);
  if (tool === "bomb") return l.bombs.some(([c]) => c === k);
  const list = { wallRight: "walls_right", wallDown: "walls_down", noNew: "no_new", exit: "exits" }[tool];
  return list ? l[list].includes(k) : false;
}

// What a tool does to cell k of the level: puts its thing there (on) or takes it away.
function applyTool(l, tool, k, on) {
  const over = BLOCKERS.map(([key]) => key).filter((key) => !BRICKS.has(key));
  const set = (list) => (on ? (list.includes(k) ? list : [...list, k]) : without(list, k));
  if (tool === "outline") l.hidden = set(l.hidden);
  else if (tool === "erase") {
    for (const key in l.blockers) l.blockers[key] = without(l.blockers[key], k);
    l.bombs = l.bombs.filter(([c]) => c !== k);
    l.portals = l.portals.filter(([a, b]) => a !== k && b !== k);
    for (const key of ["walls_right", "walls_down", "no_new", "exits"]) l[key] = without(l[key], k);
  } else if (l.blockers[tool]) {
    // One thing over a cell's piece and one brick under it.
    for (const key of BRICKS.has(tool) ? BRICKS : over) l.blockers[key] = without(l.blockers[key], k);
    if (on) l.blockers[tool].push(k);
  } else if (tool === "bomb") {
    l.bombs = l.bombs.filter(([c]) => c !== k);
    if (on) l.bombs.push([k, Math.max(1, parseInt($("bombCount").value, 10) || 1)]);
  } else if (tool === "wallRight") l.walls_right = set(l.walls_right);
  else if (tool === "wallDown") l.walls_down = set(l.walls_down);
  else if (tool === "noNew") l.no_new = set(l.no_new);
  else if (tool === "exit") l.exits = set(l.exits);
  return l;
}

// A stroke: the button held down over cells paints them all the way the first cell went (placed
// or taken away), and the whole stroke is one change to undo.
let stroke = null;
function strokeStart(k) {
  if (state.tool === "portal") return useTool(k);
  const on = state.tool === "erase" || !holds(state.level, state.tool, k);
  stroke = { before: copy(state.level), on, cells: new Set() };
  strokeOver(k);
}
function strokeOver(k) {
  if (!stroke || stroke.cells.has(k)) return;
  stroke.cells.add(k);
  applyTool(state.level, state.tool, k, stroke.on);
  drawBoard();
}
function strokeEnd() {
  if (!stroke) return;
  const { before } = stroke;
  stroke = null;
  if (JSON.stringify(before) === JSON.stringify(state.level)) return;
  state.undo.push(before);
  state.redo = [];
  setLevel(state.level);
}

function useTool(k) {
  if (state.tool === "portal") {
    const i = state.level.portals.findIndex(([a, b]) => a === k || b === k);
    if (i >= 0 && state.pendingPortal < 0) {
      change((l) => l.portals.splice(i, 1));
    } else if (state.pendingPortal < 0) {
      state.pendingPortal = k; // the entrance; the next cell is where the pieces come out
      status("portal from cell " + k + ": now the cell the pieces come out of");
      drawBoard();
    } else if (state.pendingPortal !== k) {
      const from = state.pendingPortal;
      state.pendingPortal = -1;
      status("portal from cell " + from + " to cell " + k);
      change((l) => l.portals.push([from, k]));
    }
    return;
  }
  change((l) => applyTool(l, state.tool, k, state.tool === "erase" || !holds(l, state.tool, k)));
}

// ----- changes, undo, redo

function change(edit) {
  const before = copy(state.level);
  const after = copy(state.level);
  edit(after);
  if (JSON.stringify(after) === JSON.stringify(before)) return;
  state.undo.push(before);
  state.redo = [];
  setLevel(after);
}
function undo() {
  if (!state.undo.length) return;
  state.redo.push(copy(state.level));
  setLevel(state.undo.pop());
}
function redo() {
  if (!state.redo.length) return;
  state.undo.push(copy(state.level));
  setLevel(state.redo.pop());
}

function setLevel(l) {
  state.level = l;
  showRules();
  drawBoard();
  refresh();
}

function slot() {
  return { chapter: parseInt($("chapter").value, 10) || 1, levelNumber: parseInt($("levelNumber").value, 10) || 1 };
}

// The rules and goals fields show the level; a field changed is a change of the level.
const GOAL_FIELDS = [["goal-red", (l) => l.candy, 0], ["goal-yellow", (l) => l.candy, 1],
  ["goal-blue", (l) => l.candy, 2], ["goal-green", (l) => l.candy, 3]];
const NUMBER_FIELDS = [["limit", "limit"], ["score", "score"], ["goal-fruit0", "fruit0"],
  ["goal-fruit1", "fruit1"], ["goal-cream", "cream"], ["goal-king", "king"]];
function showRules() {
  const l = state.level;
  $("limitKind").value = l.moves ? "moves" : "seconds";
  $("colours").value = String(l.colours);
  for (const [id, key] of NUMBER_FIELDS) $(id).value = l[key];
  for (const [id, list, i] of GOAL_FIELDS) $(id).value = list(l)[i];
  const bricks = new Set([...l.blockers.list_brick1, ...l.blockers.list_brick2].filter((k) => !l.hidden.includes(k)));
  $("brickGoal").textContent = bricks.size ? "Bricks: " + bricks.size + " (every brick on the board)" : "";
}
function wireRules() {
  const num = (id) => Math.max(0, parseInt($(id).value, 10) || 0);
  $("limitKind").addEventListener("change", () => change((l) => { l.moves = $("limitKind").value === "moves"; }));
  $("colours").addEventListener("change", () => change((l) => { l.colours = num("colours"); }));
  for (const [id, key] of NUMBER_FIELDS) $(id).addEventListener("change", () => change((l) => { l[key] = num(id); }));
  for (const [id, list, i] of GOAL_FIELDS) $(id).addEventListener("change", () => change((l) => { list(l)[i] = num(id); }));
  for (const id of ["chapter", "levelNumber", "seed"]) $(id).addEventListener("change", refresh);
}

function status(text) { $("status").textContent = text; }

// ----- checks, then the bot

async function refresh() {
  const id = ++state.checkId;
  const s = slot();
  const r = await ask({ kind: "check", level: state.level, chapter: s.chapter, levelNumber: s.levelNumber });
  if (id !== state.checkId) return; // a newer change is being checked
  state.checked = id;
  if (r.error) {
    state.problems = [{ line: 1, cell: -1, message: r.error }];
  } else {
    state.text = r.text;
    state.problems = r.problems;
    $("text").value = r.text;
  }
  showProblems();
  drawBoard();
  history.replaceState(null, "", "#" + (await fragment()));
  restartGames();
}

function showProblems() {
  const list = $("problems");
  list.replaceChildren();
  for (const p of state.problems) {
    const li = document.createElement("li");
    li.textContent = "line " + p.line + (p.cell >= 0 ? ", cell " + p.cell : "") + ": " + p.message;
    list.appendChild(li);
  }
  if (!state.problems.length) {
    const li = document.createElement("li");
    li.className = "ok";
    li.textContent = "No problems: the game plays this level.";
    list.appendChild(li);
  }
}

function restartGames() {
  const gen = ++state.gen;
  state.results = {};
  state.summaries = {};
  state.timing = {};
  state.started = performance.now();
  for (const p of PLAYERS) state.results[p] = [];
  const s = slot();
  const seed = Math.max(0, parseInt($("seed").value, 10) || 0);
  const n = workers.players.length;
  workers.players.forEach((w, j) => {
    if (!state.text) return w.postMessage({ kind: "stop", gen });
    const tasks = [];
    let t = 0;
    for (const player of PLAYERS)
      for (let i = 0; i < GAMES; ++i, ++t) if (t % n === j) tasks.push({ player, seed, index: i });
    w.postMessage({ kind: "play", gen, text: state.text, chapter: s.chapter, levelNumber: s.levelNumber, tasks });
  });
  state.seed = seed;
  showFigures();
}

function onGame(m) {
  if (m.gen !== state.gen) return;
  if (m.kind === "refused") {
    $("timing").textContent = "The bot cannot play this level (the checker refuses it).";
    return;
  }
  if (m.kind !== "game") return;
  const lines = state.results[m.player];
  lines.push(m.line);
  if (lines.length === GAMES && !state.timing[m.player]) {
    state.timing[m.player] = (performance.now() - state.started) / 1000;
    const gen = state.gen, s = slot();
    ask({ kind: "summary", label: s.chapter + "-" + s.levelNumber, player: m.player, seed: state.seed, lines })
      .then((r) => { if (gen === state.gen) state.summaries[m.player] = r.summary, showFigures(); });
  }
  showFigures();
}

// Wilson's 95 % interval of a win rate.
function wilson(wins, n) {
  if (!n) return [0, 1];
  const z = 1.96, p = wins / n, d = 1 + z * z / n;
  const mid = (p + z * z / (2 * n)) / d, half = (z / d) * Math.sqrt(p * (1 - p) / n + z * z / (4 * n * n));
  return [Math.max(0, mid - half), Math.min(1, mid + half)];
}

function figures(lines) {
  let wins = 0, left = 0, stars = [0, 0, 0, 0], errors = 0;
  for (const line of lines) {
    const f = line.split(" ");
    if (f[0] !== "game") { ++errors; continue; }
    if (f[3] === "1") ++wins, left += +f[5], ++stars[Math.min(3, +f[7])];
  }
  return { n: lines.length - errors, wins, left: wins ? left / wins : 0, stars, errors };
}

function showFigures() {
  const body = $("figures");
  body.replaceChildren();
  const pct = (v) => (100 * v).toFixed(0) + " %";
  for (const p of PLAYERS) {
    const f = figures(state.results[p] || []);
    const [lo, hi] = wilson(f.wins, f.n);
    const tr = document.createElement("tr");
    tr.dataset.player = p;
    const cells = [p, f.n + " / " + GAMES, f.n ? pct(f.wins / f.n) : "–", f.n ? pct(lo) + "–" + pct(hi) : "–",
                   f.wins ? f.left.toFixed(1) : "–", f.stars.slice(1).join(" / ")];
    for (const c of cells) {
      const td = document.createElement("td");
      td.textContent = c;
      tr.appendChild(td);
    }
    body.appendChild(tr);
  }
  const done = PLAYERS.filter((p) => state.timing[p]).map((p) => p + " " + state.timing[p].toFixed(1) + " s");
  $("timing").textContent = workers.players.length + " workers" + (done.length ? "; 200 games: " + done.join(", ") : "");
}

// ----- files and links

function download() {
  const a = document.createElement("a");
  const s = slot();
  a.href = URL.createObjectURL(new Blob([state.text], { type: "text/plain" }));
  a.download = "data" + s.levelNumber + ".txt";
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

// A file opened is read as the game reads it; what the checker found in the file as it was (a
// field the reader takes as 0, text it skips) is said once, since the board shows only what was
// read.
async function openText(text) {
  const s = slot();
  const [r, asOpened] = await Promise.all([
    ask({ kind: "read", text }),
    ask({ kind: "checkText", text, chapter: s.chapter, levelNumber: s.levelNumber })]);
  const first = asOpened.problems[0];
  status(first ? "The file as opened: " + asOpened.problems.length + " problem(s), first line " +
                 first.line + ": " + first.message : "Opened.");
  change((l) => Object.assign(l, r.level));
}

async function deflate(text) {
  const s = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  const bytes = new Uint8Array(await new Response(s).arrayBuffer());
  let bin = "";
  for (const b of bytes) bin += String.fromCharCode(b);
  return btoa(bin).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}
async function inflate(b64) {
  const bin = atob(b64.replace(/-/g, "+").replace(/_/g, "/"));
  const bytes = Uint8Array.from(bin, (c) => c.charCodeAt(0));
  const s = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
  return new Response(s).text();
}
async function fragment() {
  const s = slot();
  return "slot=" + s.chapter + "-" + s.levelNumber + "&level=" + (await deflate(state.text || ""));
}
async function fromFragment() {
  const p = new URLSearchParams(location.hash.slice(1));
  const m = /^(\d+)-(\d+)$/.exec(p.get("slot") || "");
  if (m) $("chapter").value = m[1], $("levelNumber").value = m[2];
  if (!p.get("level")) return false;
  try {
    const r = await ask({ kind: "read", text: await inflate(p.get("level")) });
    state.level = r.level;
    return true;
  } catch (e) {
    status("The link's level cannot be read: " + e.message);
    return false;
  }
}

// ----- playing the level in the game

function playIt() {
  const s = slot();
  // The game reads the level from this page's session storage and opens it at once.
  sessionStorage.setItem("orchardale-edit", state.text);
  $("gameFrame").src = "index.html#edit=" + s.chapter + "-" + s.levelNumber;
  $("game").hidden = false;
}
function backToEditor() {
  $("game").hidden = true;
  $("gameFrame").src = "about:blank";
}

// ----- start

async function start() {
  buildBoard();
  buildTools();
  wireRules();
  startWorkers();
  $("undo").onclick = undo;
  $("redo").onclick = redo;
  $("new").onclick = () => change((l) => Object.assign(l, emptyLevel()));
  $("save").onclick = download;
  $("open").onchange = async (e) => { if (e.target.files[0]) await openText(await e.target.files[0].text()); };
  $("paste").onclick = async () => openText(await navigator.clipboard.readText());
  $("text").addEventListener("change", () => openText($("text").value));
  $("link").onclick = async () => {
    const url = location.href.split("#")[0] + "#" + (await fragment());
    try { await navigator.clipboard.writeText(url); status("Link copied."); } catch (e) { status(url); }
  };
  $("play").onclick = playIt;
  $("back").onclick = backToEditor;
  document.addEventListener("pointerup", strokeEnd);
  document.addEventListener("pointercancel", strokeEnd);
  document.addEventListener("keydown", (e) => {
    if (!(e.ctrlKey || e.metaKey) || e.target.tagName === "INPUT" || e.target.tagName === "TEXTAREA") return;
    if (e.key === "z") e.preventDefault(), undo();
    if (e.key === "y") e.preventDefault(), redo();
  });
  await fromFragment();
  setLevel(state.level);
}

// What the page's tests read: the level, its text, the problems, the bot's figures.
window.editor = { state, useTool, chooseTool, change, undo, redo, openText, figures, wilson, PLAYERS };
start();
