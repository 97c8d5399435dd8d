"""The 192 level designs of Orchardale, chapter by chapter.

Each `D(...)` line is one level: its number, the difficulty it aims at, its idea, the element it
introduces (if any), its limit (moves, or "60s" for seconds), its colours, its board outline
(levelgen.SHAPES), its elements as LETTER@REGION (levelgen.LETTER_NAMES, regions.py), its walls
(`vwall`, `hwall`) and its goals. The limits are the designer's first guess; tools/level/limits.json
holds the tuned limits and score goals the balance runs settle on, and wins over the guess.

Pacing: each chapter brings in its own elements, each first alone in an easy level; the chapter
climbs in runs that end in a hard level (from level 10 on about one in five, never two in a row,
at places that differ from chapter to chapter), drops back for relief after each, and the runs
grow steeper from chapter to chapter: chapter 4 holds the hardest levels of the game.
"""

from __future__ import annotations

from levelgen import SHAPES, Level, auto_portals, box, idx
import regions

LEVELS: list[Level] = []
_chapter = 0


def chapter(n: int) -> None:
    global _chapter
    _chapter = n


def vwall(c: int, r0: int, r1: int) -> list[int]:
    """Walls on the right of column c from row r0 to row r1 (a wall between c and c + 1)."""
    return [idx(r, c) for r in range(r0, r1 + 1)]


def hwall(r: int, c0: int, c1: int) -> list[int]:
    """Walls below row r from column c0 to column c1 (a shelf between r and r + 1)."""
    return [idx(r, c) for c in range(c0, c1 + 1)]


def D(n, aim, idea, *, new="", limit=20, colours=4, shape="full", els="", goals="",
      portals=None, walls_right=(), walls_down=(), no_new=(), bombs="", exits=None, hide=()):
    lv = Level(chapter=_chapter, level=n, aim=aim, idea=idea, new=new, colours=colours,
               shape=shape, hide=list(hide))
    if isinstance(limit, str):
        lv.seconds = int(limit.rstrip("s"))
    else:
        lv.moves = limit
    visible = set(range(81)) - lv.hidden()
    for token in els.split():
        letter, region = token.split("@")
        cells = regions.cells(region, visible)
        (lv.bricks if letter in "bB" else lv.put).append((cells, letter))
    over = lv.blockers()
    for token in goals.split():
        key, value = token.split(":")
        if value == "all":
            value = sum(1 for v in over.values() if v in "12345")
        lv.goals[key] = int(value)
    if portals == "auto" or (portals is None and auto_portals(lv.hidden())):
        lv.portals = auto_portals(lv.hidden())
    elif portals:
        lv.portals = list(portals)
    lv.walls_right, lv.walls_down, lv.no_new = list(walls_right), list(walls_down), list(no_new)
    if lv.goals.get("fruit0") or lv.goals.get("fruit1"):
        lv.exits = exits if exits is not None else regions.cells("bottom1", visible)
    if bombs:
        region, count = bombs.split("/")
        free = {k for k in visible if over.get(k, ".") not in "12345vVwWcC"}
        lv.bombs = [(k, int(count)) for k in regions.cells(region, free)]
    LEVELS.append(lv)


def tutorial(n, aim, idea, new, goals, moves, bricks=()):
    """A tutorial level: its file stays as it is; the design only describes it for the plan."""
    lv = Level(chapter=1, level=n, aim=aim, idea=idea, new=new, moves=moves, colours=5,
               fixed="keep")
    lv.goals = goals
    if bricks:
        lv.bricks = [(list(bricks), "B")]
    LEVELS.append(lv)


# ===== Chapter 1: the orchard gate. Everything a player meets first, one thing at a time, on
# open and friendly figures (the plus, the apple, the gate, the shield, the leaf, the lantern,
# the bell, the kite). Hard levels at 12, 17, 23, 28, 33, 39, 44 and 48. =====
chapter(1)
# 1-1 ... 1-5 are the tutorial's lessons and keep their files (read from levels/data1/).
for _n, _idea, _new, _goals, _moves in [
        (1, "First swaps on a small board: reds", "colour goal", {"red": 12}, 15),
        (2, "A wider board: yellows", "", {"yellow": 15}, 18),
        (3, "A tall board: blues", "", {"blue": 18}, 20),
        (4, "Greens, with room for a first special", "", {"green": 20}, 20),
        (5, "Bricks along the bottom, a colour clearer to start", "brick (2 layers)", {}, 22)]:
    tutorial(_n, "easy", _idea, _new, _goals, _moves, box(7, 1, 7, 7) if _n == 5 else ())

D(6, "easy", "Four colours on the open board: reds and greens", new="four colours",
  goals="red:24 green:24")
D(7, "easy", "An apple of a board: yellows and blues", new="shaped board", shape="apple",
  goals="yellow:22 blue:22")
D(8, "easy", "One layer of bricks along the bottom", new="brick", shape="plus", els="b@bottom2")
D(9, "easy", "Three colours: cascades everywhere", new="three colours", colours=3,
  shape="narrow7", goals="red:36 blue:36", limit=16)
D(10, "easy", "Nine locks in a square of dots", new="lock", shape="gate", els="l@dots",
  goals="green:24")
D(11, "medium", "Bricks under locks in the middle", shape="corners",
  els="b@lowcentre l@lowcentre:odd", limit=22)
D(12, "hard", "Thick bricks under a lattice of locks", colours=5, els="B@bottom2 l@lattice",
  limit=24)
D(13, "easy", "Nothing but score on the octagon", new="score goal alone", shape="octagon",
  limit=15)
D(14, "easy", "Against the clock", new="time limit", shape="bell", limit="60s",
  goals="red:20 yellow:20")
D(15, "easy", "Ice over the lower rows", new="ice", shape="lantern", els="i@rows6-8:even",
  goals="blue:22")
D(16, "medium", "A shield of ice and locks", shape="shield", els="i@band l@bars",
  goals="yellow:26")
D(17, "hard", "Bricks under ice in a leaf", colours=5, shape="leaf", els="b@bottom3 i@bottom2",
  limit=24)
D(18, "relief", "A kite of reds and blues", shape="kite", goals="red:16 blue:16", limit=16)
D(19, "easy", "Walls down the middle", new="wall", goals="yellow:20 green:20",
  walls_right=vwall(3, 2, 6) + vwall(4, 2, 6))
D(20, "easy", "Cream in the middle", new="cream 1", shape="corners", els="1@bigcentre",
  goals="cream:all", limit=18)
D(21, "medium", "Bands of cream behind two walls", els="1@rows2-6:even",
  walls_right=vwall(1, 2, 6) + vwall(6, 2, 6), goals="cream:all")
D(22, "medium", "Bricks along the kite, locks above them", shape="kite",
  els="b@bottom2 l@rows4-4:even", limit=22)
D(23, "hard", "Creams, bricks and locks in the heart", colours=5, shape="heart",
  els="b@bottom2 1@heartcore l@rows5-5:odd", goals="cream:all", limit=24)
D(24, "relief", "A tee of three colours", colours=3, shape="tee", goals="blue:30", limit=16)
D(25, "easy", "Bring the peaches down", new="goal fruit", shape="short7", goals="fruit0:2")
D(26, "medium", "Peaches past a fence of locks", shape="apple", els="l@fence:even",
  goals="fruit0:3")
D(27, "medium", "Bricks and ice on the steps", shape="steps", els="b@bottom2 i@steps",
  limit=22)
D(28, "hard", "Peaches through thick bricks and ice", colours=5, shape="lantern",
  els="B@bottom2 i@rows5-6:odd", goals="fruit0:3", limit=24)
D(29, "relief", "A cup of reds and greens", shape="cup", goals="red:18 green:18", limit=16)
D(30, "easy", "Make a colour clearer", new="colour-special goal", shape="short6",
  goals="king:1", limit=22)
D(31, "medium", "A colour clearer and a floor of bricks", shape="plus", els="b@bottom1",
  goals="king:1", limit=22)
D(32, "medium", "Cream in the gate, walls on its posts", shape="gate", els="1@bigcentre",
  walls_right=vwall(1, 4, 8) + vwall(6, 4, 8), goals="cream:all")
D(33, "hard", "Locked cream behind walls", colours=5, els="1@bigcentre:even l@bigcentre:odd",
  walls_right=vwall(1, 1, 7) + vwall(6, 1, 7), goals="cream:all", limit=22)
D(34, "relief", "Score on the leaf", shape="leaf", limit=14, colours=4)
D(35, "medium", "Peaches between the walls", shape="narrow7", walls_right=vwall(3, 0, 5),
  goals="fruit0:3", limit=22)
D(36, "medium", "Ice around a cream heart", shape="bell", els="1@bigcentre i@rows7-8",
  goals="cream:all")
D(37, "medium", "Locks against the clock", shape="shield", limit="60s", els="l@xdiag",
  goals="blue:30")
D(38, "medium", "A colour clearer and reds behind ice", els="i@lowbars",
  goals="king:2 red:20", limit=22)
D(39, "hard", "Thick bricks under crossed locks", colours=5, shape="corners",
  els="B@bottom3 l@cross", limit=24)
D(40, "relief", "A diamond of three colours", colours=3, shape="diamond",
  goals="red:28 yellow:28", limit=16)
D(41, "medium", "Bricks against the clock", shape="lantern", limit="60s", els="b@bottom2")
D(42, "medium", "Peaches over bricks", shape="short6", els="b@bottom1", goals="fruit0:2")
D(43, "medium", "Cream in the shield's arms", shape="shield", els="1@sides",
  walls_right=vwall(3, 0, 3) + vwall(4, 0, 3), goals="cream:all")
D(44, "hard", "Peaches through locks and ice", colours=5, shape="plus",
  els="l@rows3-3 i@rows5-5", goals="fruit0:3", limit=24)
D(45, "relief", "An octagon with a floor of ice", shape="octagon", els="i@floor",
  goals="green:20", limit=16)
D(46, "medium", "Cream and bricks in the apple", shape="apple", els="b@bottom2 1@centre",
  goals="cream:all", limit=22)
D(47, "medium", "Walls, locks and yellows", els="l@posts", goals="yellow:28",
  walls_right=vwall(2, 3, 8) + vwall(5, 3, 8))
D(48, "hard", "Chapter finale: peaches over thick bricks, ice and walls", colours=5,
  shape="gate", els="B@bottom2 i@rows5-5", walls_right=vwall(3, 4, 7) + vwall(4, 4, 7),
  goals="fruit0:3", limit=25)

# ===== Chapter 2: the mill race. Portals over gaps and channels, cells that give nothing,
# double locks, thick ice, viruses, coils, timer bombs, both fruits and thicker creams, on the
# mill's own outlines (the gap, the sluice, the weir, the channel, the race, the millwheel, the
# windows, the bridge, the flume). Hard levels at 10, 15, 21, 25, 30, 36, 40, 45 and 48. =====
chapter(2)
D(1, "easy", "A gap across the board: portals carry the pieces", new="portal", shape="gap4",
  goals="red:26 blue:26")
D(2, "easy", "Double locks in a square of dots", new="double lock", shape="octagon",
  els="L@dots", goals="yellow:26")
D(3, "easy", "The edge columns make no new pieces", new="no new pieces", no_new=[0, 8],
  goals="green:28")
D(4, "medium", "Double locks down the channel", shape="channel", els="L@rows6-7:even",
  goals="blue:30")
D(5, "medium", "Bricks below the gap, locks above", shape="gap4", els="b@bottom3 l@rows2-3:odd",
  limit=22)
D(6, "easy", "Viruses in the corners", new="virus", els="v@corners:even", goals="green:26")
D(7, "easy", "Thick ice on the floor", new="ice (2 layers)", shape="corners", els="I@bottom2:odd",
  goals="blue:26")
D(8, "medium", "Viruses on bricks below the sluice", shape="sluice", els="b@bottom2 v@floorends",
  limit=22)
D(9, "medium", "Thick ice under the weir", shape="weir", els="I@rows6-7:even", goals="red:30")
D(10, "hard", "Thick bricks and double locks around the millwheel", colours=5,
  shape="millwheel", els="B@bottom2 L@ring:even", limit=24)
D(11, "relief", "Reds and yellows on a house", shape="house", goals="red:18 yellow:18",
  limit=16)
D(12, "easy", "Peaches and acorns", new="second goal fruit", shape="narrow5",
  goals="fruit0:1 fruit1:1")
D(13, "easy", "Two-layer cream", new="cream 2", els="2@bigcentre:even", goals="cream:all")
D(14, "medium", "Cream either side of the race", shape="race", els="2@band l@bars:odd",
  goals="cream:all")
D(15, "hard", "Both fruits through the sluice's double locks", colours=5, shape="sluice",
  els="L@bars:odd", goals="fruit0:2 fruit1:2", limit=25)
D(16, "relief", "Greens against the clock over the lock gates", shape="locks2", limit="60s",
  goals="green:24")
D(17, "easy", "Timer bombs", new="timer bomb", bombs="topthree/12", goals="red:24")
D(18, "medium", "Timer bombs over bricks in the windows", shape="windows", els="b@bottom2",
  bombs="toppair/13")
D(19, "medium", "Cream and viruses in the flume", shape="flume", els="2@lowband v@corners:odd",
  goals="cream:all", limit=22)
D(20, "medium", "Double locks and thick ice down the channel", shape="channel",
  els="L@posts I@floor", goals="yellow:30", limit=22)
D(21, "hard", "Viruses creep over bricks under cream", colours=5, shape="donut",
  els="b@bottom3 2@lowband:odd v@corners:even", goals="cream:all", limit=25)
D(22, "relief", "A flume of three colours", colours=3, shape="flume", goals="blue:34", limit=16)
D(23, "easy", "Coil pieces", new="coil piece", els="w@lattice", goals="green:26")
D(24, "medium", "Peaches past the coils", shape="narrow5", els="w@rows4-4:even",
  goals="fruit0:3")
D(25, "hard", "Timer bombs among the double locks", colours=5, shape="weir",
  bombs="topthree/14", els="L@bars:even", goals="blue:26", limit=22)
D(26, "relief", "A heart for the score", shape="heart", limit=14)
D(27, "easy", "Three-layer cream", new="cream 3", shape="octagon", els="3@centre",
  goals="cream:all", limit=22)
D(28, "medium", "Viruses on a vee", shape="vee", els="v@rows6-6:even", goals="red:30")
D(29, "medium", "Acorns through the no-piece columns", no_new=[0, 8], els="b@bottom1",
  goals="fruit1:2")
D(30, "hard", "Double locks, thick ice and a colour clearer", colours=5, shape="windows",
  els="L@rows4-4 I@rows7-8:even", goals="king:1 green:20", limit=24)
D(31, "relief", "Reds and blues on the bridge", shape="bridge", goals="red:18 blue:18",
  limit=16)
D(32, "medium", "Three-layer cream and a bar of coils", els="3@bigcentre:even w@topbar",
  goals="cream:all", limit=22)
D(33, "medium", "Bricks against the clock across the gaps", shape="gaps", limit="60s",
  els="b@bottom2")
D(34, "medium", "Timer bombs and viruses", shape="corners", bombs="topthree/14",
  els="v@floorends", goals="red:22 yellow:22", limit=22)
D(35, "medium", "Cream in the no-piece corners", no_new=[0, 1, 7, 8], els="3@corners",
  goals="cream:all", limit=22)
D(36, "hard", "Both fruits over thick ice across the gap", colours=5, shape="gap4",
  els="I@rows6-7:odd", goals="fruit0:2 fruit1:2", limit=25)
D(37, "relief", "Score on the millwheel", shape="millwheel", limit=14)
D(38, "medium", "Bricks under two-layer cream", els="b@bottom2 2@lowband:odd",
  goals="cream:all", limit=22)
D(39, "medium", "A ring of thick ice in the millwheel", shape="millwheel", els="I@ring:odd",
  goals="blue:30")
D(40, "hard", "Viruses, bricks and timer bombs", colours=5, shape="flume", bombs="toppair/15",
  els="b@bottom3 v@corners:odd", limit=24)
D(41, "relief", "A score across the channel", shape="channel", limit=14)
D(42, "medium", "Two colour clearers across the gaps", shape="gaps", goals="king:2", limit=24)
D(43, "medium", "Coils over the bridge", shape="bridge", els="w@rows6-7:even",
  goals="green:30")
D(44, "medium", "Both fruits and locks", shape="short7", els="l@rows5-5", goals="fruit0:2 fruit1:1")
D(45, "hard", "Acorns and peaches through double locks", colours=5, shape="channel",
  els="L@rows5-6:even", goals="fruit0:2 fruit1:2", limit=25)
D(46, "relief", "Reds and greens on the lock gates", shape="locks2", els="l@floor",
  goals="red:18 green:18", limit=16)
D(47, "medium", "Bricks and coils against the clock", shape="sluice", limit="60s",
  els="b@bottom2 w@bars:even")
D(48, "hard", "Chapter finale: three-layer cream ringed by viruses and coils", colours=5,
  shape="weir", els="3@centre v@corners:even w@topbar", goals="cream:all", limit=26)

# ===== Chapter 3: the hollow. Jumping creatures of both sizes, the virus shooter and four-layer
# cream, then everything so far in new company, on the hollow's bowls, islands, notches and
# burrows (the bowl, the islands, the twin, the notched square, the hourglass, the crater, the
# burrow, the keyhole, the crescent, the mushroom). Hard levels at 9, 14, 19, 24, 29, 33, 38,
# 42, 46 and 48: the runs are shorter and steeper. =====
chapter(3)
D(1, "easy", "Small creatures hop from piece to piece", new="small creature", shape="bowl",
  els="c@floorthree", goals="yellow:26")
D(2, "medium", "Creatures over bricks", shape="islands", els="b@bottom2 c@topthree", limit=22)
D(3, "medium", "Creatures and locks in the crater", shape="crater", els="l@ring:odd c@floorends",
  goals="red:30")
D(4, "medium", "A narrow board of peaches and creatures", shape="narrow7", els="c@rows4-4:even",
  goals="fruit0:3")
D(5, "easy", "A big creature: hit it with a special", new="big creature", shape="mushroom",
  els="C@centre:odd", goals="blue:26")
D(6, "medium", "Big creatures on bricks", shape="twin", els="b@bottom2 C@rows5-5:even",
  limit=22)
D(7, "medium", "Creatures around a cream", shape="mushroom", els="3@bigcentre:even c@ring:odd",
  goals="cream:all", limit=22)
D(8, "medium", "Timer bombs and creatures in the hourglass", shape="hourglass",
  bombs="topthree/14", els="c@floorends", goals="green:28")
D(9, "hard", "Big creatures guard the double locks", colours=5, shape="keyhole",
  els="L@rows6-7:even C@rows2-2:odd", goals="red:26", limit=24)
D(10, "relief", "Reds and greens in the burrow", shape="burrow", goals="red:18 green:18",
  limit=16)
D(11, "easy", "A virus shooter", new="virus shooter", shape="bowl", els="V@floorcentre",
  goals="red:24")
D(12, "medium", "A shooter and its viruses over bricks", shape="crescent",
  els="b@bottom2 V@floorends", limit=22)
D(13, "medium", "Both fruits past the creatures", shape="twin", els="c@rows3-3:odd",
  goals="fruit0:2 fruit1:1")
D(14, "hard", "Shooters and thick ice in the notched square", colours=5, shape="notched",
  els="I@rows6-7:odd V@floorends", goals="yellow:26", limit=24)
D(15, "relief", "A quick three-colour score", colours=3, shape="crescent", limit="45s")
D(16, "easy", "Four-layer cream", new="cream 4", shape="islands", els="4@centre:odd",
  goals="cream:all", limit=22)
D(17, "medium", "Creatures across the crater's portals", shape="crater", els="c@lowbars:even",
  goals="blue:30")
D(18, "medium", "Coils and creatures under the mushroom", shape="mushroom",
  els="w@bars:odd c@topthree", goals="yellow:28")
D(19, "hard", "Creams of every strength in the bowl", colours=5, shape="bowl",
  els="1@rows5-5 3@rows6-6 4@centre", goals="cream:all", limit=25)
D(20, "relief", "An octagon of four colours and a floor of bricks", shape="octagon",
  els="b@floor", goals="blue:18 green:18", limit=16)
D(21, "medium", "Timer bombs on the keyhole", shape="keyhole", bombs="toppair/14",
  goals="red:28")
D(22, "medium", "Big creatures and cream", els="3@lowband C@rows3-3:odd",
  goals="cream:all", limit=22)
D(23, "medium", "A shooter in the no-piece corners", shape="twin", no_new=[0, 8],
  els="V@floorends", goals="green:28")
D(24, "hard", "Acorns through creatures and locks", colours=5, shape="hourglass",
  els="l@rows6-6:even c@rows2-2:odd", goals="fruit1:3", limit=24)
D(25, "relief", "Yellows against the clock in the bowl", shape="bowl", limit="60s",
  goals="yellow:26")
D(26, "medium", "Coils on thick bricks", shape="burrow", els="B@bottom2 w@rows3-3:even",
  limit=22)
D(27, "medium", "Peaches around the crater", shape="crater", goals="fruit0:3")
D(28, "medium", "Creatures on the islands", shape="islands", els="c@rows6-7:odd",
  goals="red:24 blue:24")
D(29, "hard", "Viruses and shooters over bricks", colours=5, shape="crescent",
  els="b@bottom3 V@floorends v@rows5-5:odd", limit=24)
D(30, "relief", "Three colours under the mushroom", colours=3, shape="mushroom", goals="blue:30",
  limit=16)
D(31, "medium", "Two colour clearers among coils", shape="notched", els="w@dots",
  goals="king:2", limit=24)
D(32, "medium", "Ice under creatures", shape="mushroom", els="i@rows3-4:even c@rows2-2:odd",
  goals="green:28")
D(33, "hard", "Four-layer cream under big creatures", colours=5, shape="twin",
  els="4@centre C@rows2-2:even", goals="cream:all", limit=25)
D(34, "relief", "A vee for the score", shape="vee", limit=14)
D(35, "medium", "Both fruits against the clock", limit="75s", shape="hourglass",
  goals="fruit0:2 fruit1:1")
D(36, "medium", "Portals and bricks under ice in the keyhole", shape="keyhole",
  els="b@bottom3 i@bottom2", limit=22)
D(37, "medium", "Viruses in the locks", shape="burrow", els="l@rows4-5:odd v@rows3-3:even",
  goals="red:30")
D(38, "hard", "Creatures, coils and a colour clearer", colours=5, shape="crater",
  els="c@floorthree w@topbar", goals="king:1 blue:22", limit=24)
D(39, "relief", "Reds and yellows on the steps", shape="steps", goals="red:18 yellow:18",
  limit=16)
D(40, "medium", "Cream between the islands", shape="islands", els="3@rows6-7:even",
  goals="cream:all", limit=22)
D(41, "medium", "A shooter and timer bombs in the bowl", shape="bowl", bombs="topthree/15",
  els="V@floorcentre", goals="blue:28", limit=22)
D(42, "hard", "Acorns beside the big creatures", colours=5, shape="notched", els="C@rows5-5:odd",
  goals="fruit1:3", limit=24)
D(43, "relief", "A tee of three colours with a floor of ice", colours=3, shape="tee",
  els="i@floor", goals="red:30", limit=16)
D(44, "medium", "Creams and viruses across the crescent", shape="crescent",
  els="2@rows6-6 v@corners:odd", goals="cream:all", limit=22)
D(45, "medium", "Both fruits past the shooter", shape="mushroom", els="V@floorcentre",
  goals="fruit0:2 fruit1:1", limit=22)
D(46, "hard", "Thick bricks under creatures and double locks", colours=5, shape="hourglass",
  els="B@bottom3 L@rows6-6:odd c@rows2-2:even", limit=25)
D(47, "relief", "Bars of ice round the keyhole, for the score", shape="keyhole", els="i@bars", limit=14)
D(48, "hard", "Chapter finale: both fruits past shooters and ice", colours=5, shape="burrow",
  els="i@rows4-5:even V@floorthree", goals="fruit0:2 fruit1:2", limit=26)

# ===== Chapter 4: the high orchard. Lower walls, double coils and five-layer cream, then
# everything together on the heights (the peak, the twin peaks, the terraces, the tower, the
# spire, the crown, the fortress, the zigzag, the ladder, the ridge, the summit, the arrow, the
# pillars, the funnel). Hard levels at 8, 13, 18, 22, 26, 31, 35, 39, 43, 46 and 48: the
# steepest runs of the game. =====
chapter(4)
D(1, "easy", "Shelves: lower walls hold the pieces up", new="lower wall", shape="terraces",
  walls_down=hwall(3, 1, 3) + hwall(5, 5, 7), goals="red:26 blue:26")
D(2, "easy", "Double coil pieces", new="double coil piece", shape="peak", els="W@dots",
  goals="green:26")
D(3, "medium", "Bricks under the ladder's portals", shape="ladder", els="b@bottom3", limit=22)
D(4, "medium", "Locks and creatures on the ridge", shape="ridge", els="l@middle:even c@floorends",
  goals="yellow:30")
D(5, "medium", "Peaches and acorns down the spire", shape="spire", goals="fruit0:2 fruit1:1")
D(6, "medium", "Cream in three strengths under shelves", shape="crown",
  els="1@rows6-6:odd 2@rows7-7:even 4@centre", walls_down=hwall(2, 2, 6),
  goals="cream:all", limit=24)
D(7, "medium", "Timer bombs and coils on the twin peaks", shape="twinpeaks", bombs="topthree/14",
  els="w@lowbars:odd", goals="green:30")
D(8, "hard", "Viruses and thick ice in the fortress", colours=5, shape="fortress",
  els="I@rows6-6:even v@corners:even", goals="red:26", limit=22)
D(9, "relief", "Blues on the summit", shape="summit", goals="blue:30", limit=16)
D(10, "easy", "Five-layer cream", new="cream 5", shape="summit", els="5@centre",
  goals="cream:all", limit=24)
D(11, "medium", "Double coils and double locks", shape="tower", els="W@rows3-3:even L@lowband:odd",
  goals="yellow:26")
D(12, "medium", "Both fruits under the shelves", shape="arrow",
  walls_down=hwall(2, 2, 3) + hwall(2, 5, 6), goals="fruit0:2 fruit1:1")
D(13, "hard", "Shooters, viruses and locks on the peak", colours=5, shape="peak",
  els="l@rows5-5:odd V@floorends v@rows7-7:even", goals="green:26", limit=24)
D(14, "relief", "The crown against the clock", shape="crown", limit="50s", colours=3)
D(15, "medium", "Bricks and timer bombs on the terraces", shape="terraces",
  bombs="topthree/14", els="b@bottom2")
D(16, "medium", "Creatures in the fortress", shape="fortress", els="c@ring:odd", goals="red:30")
D(17, "medium", "A colour clearer and peaches on the arrow", shape="arrow",
  goals="king:1 fruit0:2", limit=22)
D(18, "hard", "Five-layer cream under big creatures", colours=5, shape="pillars",
  els="5@centre:even C@rows2-2:odd", goals="cream:all", limit=26)
D(19, "relief", "Yellows and greens on the ridge", shape="ridge", goals="yellow:18 green:18",
  limit=16)
D(20, "medium", "Coils over bricks in the no-piece edges", shape="funnel", no_new=[0, 8],
  els="b@bottom2 w@bars:odd", limit=22)
D(21, "medium", "Ice, creams and shelves", shape="zigzag", els="i@lowband:even 2@rows7-8",
  walls_down=hwall(5, 3, 5), goals="cream:all", limit=22)
D(22, "hard", "Acorns past the viruses under the tower", colours=5, shape="tower",
  els="v@rows6-6:odd", goals="fruit1:3", limit=24)
D(23, "relief", "A heart of four colours and a floor of locks", shape="heart", els="l@floor",
  goals="red:18 green:18", limit=16)
D(24, "medium", "Creatures and coils across the ladder", shape="ladder",
  els="c@floorends W@topbar", goals="yellow:30")
D(25, "medium", "Thick bricks against the clock", shape="summit", limit="70s", els="B@bottom2")
D(26, "hard", "Timer bombs, thick ice and double locks", colours=5, shape="twinpeaks",
  bombs="topthree/16", els="I@rows7-7:even L@rows5-5:odd", goals="blue:26", limit=22)
D(27, "relief", "Three colours on the pillars", colours=3, shape="pillars", goals="blue:30",
  limit=16)
D(28, "medium", "Two colour clearers over cream", shape="arrow", els="3@centre",
  goals="king:2 cream:all", limit=24)
D(29, "medium", "Creams of all strengths", shape="funnel", els="1@rows4-5 3@rows6-6 5@centre:odd",
  goals="cream:all", limit=24)
D(30, "medium", "Big creatures on ice behind the shelves", shape="crown",
  els="i@bottom2 C@rows5-5:even", walls_down=hwall(3, 1, 2) + hwall(3, 6, 7), goals="red:30")
D(31, "hard", "Both fruits through shooters and locks", colours=5, shape="spire",
  els="l@rows4-4:even V@floorends", goals="fruit0:2 fruit1:2", limit=25)
D(32, "relief", "Score on the twin peaks", shape="twinpeaks", limit=14)
D(33, "medium", "Timer bombs in the fortress's gaps", shape="fortress", bombs="toppair/15",
  goals="green:30", limit=22)
D(34, "medium", "Double coils on the zigzag", shape="zigzag", els="W@lattice:even",
  goals="blue:30")
D(35, "hard", "Viruses, bricks and double coils", colours=5, shape="ridge",
  els="b@bottom3 v@corners:even W@topbar", limit=24)
D(36, "relief", "The tower for the score", shape="tower", limit=14)
D(37, "medium", "Peaches, locks and shelves", shape="terraces", els="l@rows6-6:odd",
  walls_down=hwall(4, 3, 5), goals="fruit0:3")
D(38, "medium", "Creatures, cream and bricks on the peak", shape="peak",
  els="b@bottom3 3@rows6-6 c@rows4-4:odd", goals="cream:all", limit=24)
D(39, "hard", "Shooters around five-layer cream", colours=5, shape="summit",
  els="5@centre V@floorends", goals="cream:all", limit=26)
D(40, "relief", "A diamond of three colours and a floor of coils", colours=3, shape="diamond",
  els="w@floor", goals="red:30 blue:30", limit=16)
D(41, "medium", "Acorns and timer bombs on the arrow", shape="arrow", bombs="topthree/15",
  goals="fruit1:2", limit=22)
D(42, "medium", "Big creatures behind shelves, thick bricks below", shape="ridge", els="C@rows4-4:odd B@bottom3",
  walls_down=hwall(2, 1, 3) + hwall(2, 5, 7), limit=22)
D(43, "hard", "Thick ice across the fortress, under double locks", colours=5, shape="fortress",
  els="I@bottom2 L@rows3-3:odd", goals="blue:26", limit=24)
D(44, "relief", "Greens on the funnel", shape="funnel", goals="green:30", limit=16)
D(45, "medium", "Viruses, creams and double locks", shape="pillars",
  els="2@lowband:even v@floorcentre L@rows4-4:even", goals="cream:all", limit=24)
D(46, "hard", "Both fruits past creatures and double coils", colours=5, shape="crown",
  els="c@rows5-5:odd W@topbar", walls_down=hwall(3, 3, 5), goals="fruit0:2 fruit1:2",
  limit=25)
D(47, "relief", "A zigzag for the score", shape="zigzag", els="l@floor", limit=14)
D(48, "hard", "The last level: bricks under creams beside the shooters", colours=5,
  shape="spire", els="b@bottom2 3@rows6-6:odd V@floorends", goals="cream:all",
  limit=28)
