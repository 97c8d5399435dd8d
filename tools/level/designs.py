"""The 192 level designs of Orchardale, chapter by chapter.

Each `D(...)` line is one level: its number, the difficulty it aims at, its idea, the element it
introduces (if any), its limit (moves, or "60s" for seconds), its colours, its board shape
(levelgen.SHAPES), its elements as LETTER@REGION (levelgen.LETTER_NAMES, regions.py) and its
goals. The limits are the designer's first guess; tools/level/limits.json holds the tuned ones
the balance runs settle on, and wins over the guess.

Pacing: each new element first appears alone in an easy level; a chapter climbs in runs of
rising levels that end in a hard one (from level 10 on about one in five, never two in a row)
and drops back for relief; each chapter ends harder than it began, chapter 4 hardest of all.
"""

from __future__ import annotations

import random

from levelgen import SHAPES, Level, auto_portals, box, col, idx, row
import regions

LEVELS: list[Level] = []
_chapter = 0


def chapter(n: int) -> None:
    global _chapter
    _chapter = n


def D(n, aim, idea, *, new="", limit=24, colours=4, shape="full", els="", goals="",
      portals=None, walls_right=(), walls_down=(), no_new=(), bombs="", exits=None, hide=()):
    lv = Level(chapter=_chapter, level=n, aim=aim, idea=idea, new=new, colours=colours,
               shape=shape, hide=list(hide))
    if isinstance(limit, str):
        lv.seconds = int(limit.rstrip("s"))
    else:
        lv.moves = limit
    rng = random.Random(1000 * _chapter + n)
    visible = set(range(81)) - lv.hidden()
    for token in els.split():
        letter, region = token.split("@")
        cells = regions.cells(region, visible, rng)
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
        lv.exits = exits if exits is not None else regions.cells("bottom1", visible, rng)
    if bombs:
        region, count = bombs.split("/")
        free = {k for k in visible if over.get(k, ".") not in "12345vVwWcC"}
        lv.bombs = [(k, int(count)) for k in regions.cells(region, free, rng)]
    LEVELS.append(lv)


def tutorial(n, aim, idea, new, goals, moves, bricks=()):
    """A tutorial level: its file stays as it is; the design only describes it for the plan."""
    lv = Level(chapter=1, level=n, aim=aim, idea=idea, new=new, moves=moves, colours=5,
               fixed="keep")
    lv.goals = goals
    if bricks:
        lv.bricks = [(list(bricks), "B")]
    LEVELS.append(lv)


# ===== Chapter 1: the orchard gate. Everything a player meets first, one thing at a time. =====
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
  goals="red:18 green:18", limit=20)
D(7, "easy", "A diamond board: yellows and blues", new="shaped board", shape="diamond",
  goals="yellow:14 blue:14")
D(8, "easy", "One layer of bricks along the bottom", new="brick (one layer)", els="b@bottom2")
D(9, "easy", "Three colours: cascades everywhere", new="three colours", colours=3,
  shape="narrow7", limit=18, goals="red:22 blue:22")
D(10, "easy", "A few locks in the middle", new="lock", els="l@middle:even", goals="green:16")
D(11, "relief", "Nothing but score on the octagon", new="score goal alone", shape="octagon",
  limit=22)
D(12, "easy", "Ice over the lower rows", new="ice (one layer)", els="i@lowscatter8",
  goals="blue:16")
D(13, "medium", "Bricks under locks", els="b@lowcentre l@rows7-8:odd", limit=24)
D(14, "easy", "Against the clock", new="time limit", limit="60s", goals="red:16 yellow:16")
D(15, "hard", "The lower half paved with thick bricks", colours=5, els="B@bottom4 l@pairs",
  limit=24)
D(16, "relief", "A heart of three colours", colours=3, shape="heart", limit=18)
D(17, "easy", "Walls down the middle", new="wall", goals="yellow:18 green:18",
  walls_right=[idx(r, 3) for r in range(2, 7)] + [idx(r, 4) for r in range(2, 7)])
D(18, "easy", "Cream in the middle", new="cream (one layer)", els="1@centre", goals="cream:all")
D(19, "medium", "Two-layer cream beside ice", new="cream (two layers)",
  els="2@band:even i@lowscatter5", goals="cream:all")
D(20, "hard", "Bricks under ice, behind walls", colours=5, els="b@bottom3 i@bottom2",
  walls_right=[idx(r, 4) for r in range(5, 9)], limit=26)
D(21, "relief", "A tee of four colours", shape="tee", goals="red:14 blue:14")
D(22, "easy", "Bring the acorns down", new="goal fruit", shape="narrow7", goals="fruit0:2")
D(23, "medium", "Acorns and reds on a short board", shape="short7", goals="fruit0:3 red:16")
D(24, "easy", "Double locks", new="double lock", els="L@middle:odd", goals="yellow:16")
D(25, "hard", "Acorns through a field of locks", colours=5, shape="vee",
  els="l@rows5-7:even", goals="fruit0:3", limit=22)
D(26, "relief", "Score on a board with its corners cut", colours=3, shape="corners", limit=18)
D(27, "easy", "Thick ice", new="ice (two layers)", els="I@lowscatter7", goals="green:16")
D(28, "medium", "Bricks against the clock", limit="70s", els="b@bottom3")
D(29, "easy", "Make a colour clearer", new="colour-special goal", goals="king:1", limit=24)
D(30, "hard", "Thick bricks under thick ice and double locks", colours=5,
  els="B@bottom3 I@rows7-8:even L@rows6-6:odd", limit=26)
D(31, "relief", "A cup of reds and greens", shape="cup", goals="red:14 green:14")
D(32, "easy", "Coil pieces", new="coil piece", els="w@scatter8", goals="blue:16")
D(33, "medium", "Coils over bricks", els="b@bottom3 w@lowscatter6")
D(34, "medium", "Cream behind walls", els="2@gate:even", goals="cream:all",
  walls_right=[idx(r, 3) for r in range(5, 8)] + [idx(r, 4) for r in range(5, 8)])
D(35, "hard", "Two colour clearers and many reds", goals="king:2 red:24", limit=24)
D(36, "relief", "A quick score against the clock", colours=3, limit="45s", shape="octagon")
D(37, "easy", "Three-layer cream", new="cream (three layers)", els="3@centre",
  goals="cream:all")
D(38, "medium", "Acorns over bricks", shape="narrow7", els="b@bottom2", goals="fruit0:3")
D(39, "medium", "An arrow of locks and ice", shape="arrow", els="l@band:even i@rows6-6",
  goals="yellow:16")
D(40, "hard", "Cream and coils, five colours", colours=5, els="3@middle w@topscatter4",
  goals="cream:all", limit=24)
D(41, "relief", "A diamond of three colours", colours=3, shape="diamond",
  goals="red:18 yellow:18")
D(42, "medium", "A colour clearer and a floor of bricks", els="b@bottom2", goals="king:1")
D(43, "medium", "Acorns among the coils", shape="short7", els="w@scatter6", goals="fruit0:3")
D(44, "medium", "Locks against the clock", limit="60s", els="l@bigcentre:even",
  goals="blue:14")
D(45, "hard", "Double locks on creams on bricks", colours=5,
  els="b@lowband 2@lowband:even L@rows4-4:odd", goals="cream:all", limit=24)
D(46, "relief", "An octagon for the score", shape="octagon", limit=20)
D(47, "medium", "Pillars, bricks and ice", shape="pillars", els="b@bottom2 i@rows6-6",
  goals="green:12")
D(48, "hard", "Chapter finale: acorns over bricks under thick ice", colours=5,
  els="b@bottom3 I@rows6-7:odd", goals="fruit0:2", limit=26)

# ===== Chapter 2: the mill race. Portals, cells that give nothing, viruses, both fruits, timer
# bombs, double coils, creams up to five layers. =====
chapter(2)
D(1, "easy", "A gap across the board: portals carry the pieces", new="portal", shape="gap4",
  goals="red:16 blue:16")
D(2, "medium", "Bricks below the gap", shape="gap4", els="b@bottom2")
D(3, "easy", "The edge columns make no new pieces", new="no new pieces",
  no_new=[0, 8], goals="yellow:16")
D(4, "medium", "A funnel of bricks and locks", shape="funnel", els="b@bottom2 l@rows6-6:even")
D(5, "relief", "A short board of three colours", colours=3, shape="short7", limit=18)
D(6, "easy", "Viruses in the corners", new="virus", els="v@corners:even", goals="green:16")
D(7, "medium", "Viruses on bricks", els="b@bottom2 v@rows8-8:odd")
D(8, "easy", "Acorns and pears", new="second goal fruit", shape="narrow7",
  goals="fruit0:1 fruit1:1")
D(9, "medium", "Both fruits over ice", els="i@rows5-6:even", goals="fruit0:2 fruit1:1")
D(10, "hard", "Thick bricks and double locks around a donut", colours=5, shape="donut",
  els="B@bottom3 L@rows2-2:even", limit=24)
D(11, "relief", "Reds and yellows on a house", shape="house", goals="red:15 yellow:15")
D(12, "easy", "Four-layer cream", new="cream (four layers)", els="4@centre", goals="cream:all",
  limit=26)
D(13, "medium", "Cream behind walls", els="4@column4 2@lowscatter4", goals="cream:all",
  walls_right=[idx(r, 3) for r in range(3, 7)])
D(14, "medium", "Viruses among the locks", els="v@corners:odd l@middle:even",
  goals="blue:18")
D(15, "hard", "Both fruits across the portals", colours=5, shape="gaps",
  goals="fruit0:2 fruit1:2", limit=26)
D(16, "relief", "Greens against the clock", limit="60s", shape="octagon", goals="green:18")
D(17, "easy", "Timer bombs", new="timer bomb", bombs="topscatter2/14", goals="red:14")
D(18, "medium", "Timer bombs over bricks", bombs="topscatter2/12", els="b@bottom3")
D(19, "medium", "A colour clearer between walls", goals="king:1 yellow:16",
  walls_right=[idx(r, 2) for r in range(3, 6)] + [idx(r, 5) for r in range(3, 6)])
D(20, "hard", "Viruses creep over bricks under cream", colours=5,
  els="b@bottom3 3@rows6-6:even v@corners:even", goals="cream:all", limit=25)
D(21, "relief", "A tower of three colours", colours=3, shape="tower", goals="blue:18")
D(22, "easy", "Double coil pieces", new="double coil piece", els="W@scatter6",
  goals="green:16")
D(23, "medium", "Acorns past double coils", shape="narrow7", els="W@scatter4",
  goals="fruit0:3")
D(24, "medium", "Cream under the portals", shape="windows", els="3@rows7-7:odd",
  goals="cream:all")
D(25, "hard", "Timer bombs among the locks", colours=5, bombs="topscatter3/14",
  els="l@rows5-6:even", goals="blue:18", limit=24)
D(26, "relief", "A heart for the score", shape="heart", limit=20)
D(27, "easy", "Five-layer cream", new="cream (five layers)", els="5@centre:even",
  goals="cream:all", limit=28)
D(28, "medium", "Viruses on a vee", shape="vee", els="v@rows6-6:even", goals="red:16")
D(29, "medium", "Pears through the no-piece columns", no_new=[0, 8], els="b@bottom1",
  goals="fruit1:2")
D(30, "hard", "Double locks, ice and a colour clearer", colours=5,
  els="L@rows4-4:odd I@rows7-7:even", goals="king:1 green:16", limit=24)
D(31, "relief", "An arrow of four colours", shape="arrow", goals="yellow:16 green:16")
D(32, "medium", "Cream and coils", els="4@centre w@topscatter4", goals="cream:all", limit=26)
D(33, "medium", "Bricks against the clock across a gap", shape="gap4", limit="75s",
  els="b@bottom2")
D(34, "medium", "Timer bombs and viruses", bombs="topscatter2/14", els="v@corners:even",
  goals="red:14 yellow:14")
D(35, "hard", "Five-layer cream behind double coils", colours=5,
  els="5@centre:odd W@rows2-2:even", goals="cream:all", limit=28)
D(36, "relief", "A cup of three colours", colours=3, shape="cup", limit=18)
D(37, "medium", "Both fruits and locks", shape="short7", els="l@rows5-5",
  goals="fruit0:2 fruit1:1")
D(38, "medium", "Bricks under two-layer cream", els="b@bottom2 2@lowband:odd",
  goals="cream:all")
D(39, "medium", "A donut of ice", shape="donut", els="i@ring", goals="blue:16")
D(40, "hard", "Viruses, bricks and timer bombs", colours=5, bombs="topscatter2/16",
  els="b@bottom3 v@corners:odd", limit=26)
D(41, "relief", "A diamond for the score", shape="diamond", limit=20)
D(42, "medium", "Two colour clearers on a tee", shape="tee", goals="king:2", limit=26)
D(43, "medium", "Coils over the portals", shape="bridge", els="w@rows6-7:even",
  goals="green:14")
D(44, "medium", "Cream in the no-piece corners", no_new=[0, 1, 7, 8], els="3@corners",
  goals="cream:all", limit=26)
D(45, "hard", "Pears and acorns through double locks", colours=5, els="L@rows5-6:even",
  goals="fruit0:2 fruit1:2", limit=26)
D(46, "relief", "Reds and blues on the octagon", shape="octagon", goals="red:15 blue:15")
D(47, "medium", "Bricks and coils against the clock", limit="70s",
  els="b@bottom2 w@scatter4")
D(48, "hard", "Chapter finale: five-layer cream ringed by viruses", colours=5,
  els="5@centre v@corners:even", goals="cream:all", limit=28)

# ===== Chapter 3: the hollow. Jumping creatures of both sizes and the virus shooter, then
# everything so far in new company. =====
chapter(3)
D(1, "easy", "Small creatures hop from piece to piece", new="small creature",
  els="c@lowscatter3", goals="yellow:16")
D(2, "medium", "Creatures over bricks", els="b@bottom2 c@lowscatter3")
D(3, "medium", "Creatures and locks", els="l@middle:odd c@scatter3", goals="red:16")
D(4, "easy", "A narrow board of acorns and creatures", shape="narrow7", els="c@lowscatter2",
  goals="fruit0:2")
D(5, "relief", "Three colours on the steps", colours=3, shape="steps", limit=18)
D(6, "easy", "A big creature: hit it with a special", new="big creature",
  els="C@centre:odd", goals="blue:16")
D(7, "medium", "Big creatures on bricks", els="b@bottom2 C@rows5-5:even", colours=4)
D(8, "medium", "Creatures around a cream", els="3@centre c@ring:odd", goals="cream:all",
  limit=26)
D(9, "medium", "Timer bombs and creatures", bombs="topscatter2/14", els="c@lowscatter3",
  goals="green:16")
D(10, "hard", "Big creatures guard the double locks", colours=5,
  els="L@rows6-7:even C@rows4-4:odd", goals="red:18", limit=24)
D(11, "relief", "Reds and greens on a house", shape="house", goals="red:14 green:14")
D(12, "easy", "A virus shooter", new="virus shooter", els="V@floorcentre", goals="red:14")
D(13, "medium", "A shooter and its viruses over bricks", els="b@bottom3 V@floorends")
D(14, "medium", "Both fruits past the creatures", shape="narrow7", els="c@lowscatter2",
  goals="fruit0:2 fruit1:1")
D(15, "hard", "Shooters and thick ice", colours=5, els="I@rows6-7:odd V@floorends",
  goals="yellow:18", limit=24)
D(16, "relief", "A quick three-colour score", colours=3, limit="45s", shape="diamond")
D(17, "medium", "Creatures across the portals", shape="gap4", els="c@lowscatter3",
  goals="blue:16")
D(18, "medium", "Coils and creatures", els="w@scatter5 c@lowscatter2", goals="yellow:15")
D(19, "medium", "Colour clearers on a cup", shape="cup", goals="king:1 red:14")
D(20, "hard", "Creams of every strength behind walls", colours=5,
  els="1@rows5-5:even 3@rows6-6:odd 5@centre:even", goals="cream:all", limit=28,
  walls_right=[idx(r, 2) for r in range(5, 9)] + [idx(r, 5) for r in range(5, 9)])
D(21, "relief", "An octagon of four colours", shape="octagon", goals="blue:15 green:15")
D(22, "medium", "Timer bombs on a tower", shape="tower", bombs="topscatter2/14",
  goals="red:14")
D(23, "medium", "Big creatures and cream", els="3@lowband:even C@rows3-3:odd",
  goals="cream:all", limit=26)
D(24, "medium", "A shooter in the no-piece corner", no_new=[0, 8], els="V@floorends",
  goals="green:16")
D(25, "hard", "Pears through creatures and locks", colours=5,
  els="l@rows6-6:even c@rows4-4:odd", goals="fruit1:3", limit=24)
D(26, "relief", "Yellows against the clock", limit="60s", goals="yellow:18")
D(27, "medium", "Double coils on thick bricks", els="B@bottom2 W@scatter4")
D(28, "medium", "Acorns around the donut", shape="donut", goals="fruit0:3")
D(29, "medium", "Creatures on the bridge", shape="bridge", els="c@rows6-7:odd",
  goals="red:14 blue:14")
D(30, "hard", "Viruses and shooters over bricks", colours=5,
  els="b@bottom3 V@floorends v@rows5-5:odd", limit=24)
D(31, "relief", "Three colours on a heart", colours=3, shape="heart", goals="blue:18")
D(32, "medium", "Two colour clearers among coils", els="w@scatter5", goals="king:2",
  limit=26)
D(33, "medium", "Ice under creatures", els="i@bottom2 c@rows5-5:odd", goals="green:16")
D(34, "medium", "Timer bombs and double locks", bombs="topscatter2/14", els="L@middle:even",
  goals="yellow:15")
D(35, "hard", "Big creatures over five-layer cream", colours=5,
  els="5@centre C@rows3-3:even", goals="cream:all", limit=28)
D(36, "relief", "A vee for the score", shape="vee", limit=20)
D(37, "medium", "Both fruits against the clock", limit="80s", shape="narrow7",
  goals="fruit0:2 fruit1:1")
D(38, "medium", "Portals and bricks under ice", shape="windows", els="b@bottom2 i@bottom1")
D(39, "medium", "Viruses in the locks", els="l@rows6-7:odd v@rows8-8:even", goals="red:16")
D(40, "hard", "Creatures, coils and a colour clearer", colours=5,
  els="c@lowscatter3 W@topscatter3", goals="king:1 blue:14", limit=26)
D(41, "relief", "Reds and yellows on the steps", shape="steps", goals="red:14 yellow:14")
D(42, "medium", "Cream between the pillars", shape="pillars", els="3@rows6-7:even",
  goals="cream:all", limit=26)
D(43, "medium", "A shooter and timer bombs", bombs="topscatter2/15", els="V@floorcentre",
  goals="blue:15")
D(44, "medium", "Pears beside the big creatures", els="C@rows5-5:odd", goals="fruit1:2")
D(45, "hard", "Thick bricks under creatures and double locks", colours=5,
  els="B@bottom3 L@rows7-7:odd c@rows5-5:even", limit=25)
D(46, "relief", "A tee of three colours", colours=3, shape="tee", goals="red:18")
D(47, "medium", "Creams and viruses across the gap", shape="gap4",
  els="2@rows6-6:even v@corners:odd", goals="cream:all")
D(48, "hard", "Chapter finale: both fruits past shooters and ice", colours=5,
  els="i@rows5-6:even V@floorends", goals="fruit0:2 fruit1:2", limit=26)

# ===== Chapter 4: the high orchard. Everything together, the hardest levels of the game at the
# end. =====
chapter(4)
D(1, "easy", "A gentle start: reds and blues", goals="red:14 blue:14")
D(2, "medium", "Bricks under the portals", shape="gaps", els="b@bottom2")
D(3, "medium", "Locks and creatures", els="l@middle:even c@lowscatter2", goals="yellow:16")
D(4, "medium", "Acorns and pears on the house", shape="house", goals="fruit0:2 fruit1:1")
D(5, "relief", "Three colours for the score", colours=3, shape="octagon", limit=18)
D(6, "medium", "Cream in four strengths", els="1@rows6-6:odd 2@rows7-7:even 4@centre",
  goals="cream:all", limit=26)
D(7, "medium", "Timer bombs and coils", bombs="topscatter2/14", els="w@lowscatter5",
  goals="green:15")
D(8, "medium", "Viruses and thick ice", els="I@rows6-6:even v@corners:even", goals="red:15")
D(9, "medium", "Two colour clearers against the clock", limit="75s", goals="king:2")
D(10, "hard", "Big creatures on thick bricks", colours=5, els="B@bottom3 C@rows4-4:even",
  limit=24)
D(11, "relief", "Blues on a diamond", shape="diamond", goals="blue:18")
D(12, "medium", "Double coils and double locks", els="W@scatter4 L@lowband:odd",
  goals="yellow:15")
D(13, "medium", "Both fruits over the bridge", shape="bridge", goals="fruit0:2 fruit1:1")
D(14, "medium", "Creams behind walls", els="3@gate:odd", goals="cream:all",
  walls_right=[idx(r, 3) for r in range(4, 9)] + [idx(r, 4) for r in range(4, 9)])
D(15, "hard", "Shooters, viruses and locks", colours=5,
  els="l@rows5-5:odd V@floorends v@rows7-7:even", goals="green:16", limit=24)
D(16, "relief", "A cup against the clock", shape="cup", limit="50s", colours=3)
D(17, "medium", "Bricks and timer bombs on the steps", shape="steps",
  bombs="topscatter2/14", els="b@bottom2")
D(18, "medium", "Creatures in the donut", shape="donut", els="c@ring:odd", goals="red:15")
D(19, "medium", "A colour clearer and acorns", shape="narrow7", goals="king:1 fruit0:2")
D(20, "hard", "Five-layer cream under big creatures", colours=5,
  els="5@centre:even C@rows2-2:odd", goals="cream:all", limit=28)
D(21, "relief", "Yellows and greens on a tee", shape="tee", goals="yellow:14 green:14")
D(22, "medium", "Coils over bricks in the no-piece edges", no_new=[0, 8],
  els="b@bottom2 w@scatter4")
D(23, "medium", "Ice, creams and walls", els="i@lowband:even 2@rows8-8:odd",
  goals="cream:all", walls_right=[idx(r, 4) for r in range(3, 7)])
D(24, "medium", "Pears past the viruses", els="v@rows6-6:odd", goals="fruit1:3")
D(25, "hard", "Timer bombs, thick ice and double locks", colours=5, bombs="topscatter2/15",
  els="I@rows7-7:even L@rows5-5:odd", goals="blue:16", limit=24)
D(26, "relief", "A heart of four colours", shape="heart", goals="red:15 green:15")
D(27, "medium", "Creatures and coils across the gap", shape="gap4",
  els="c@lowscatter2 W@topscatter2", goals="yellow:15")
D(28, "medium", "Thick bricks against the clock", limit="80s", els="B@bottom2")
D(29, "medium", "Two colour clearers over cream", els="3@centre", goals="king:2 cream:all",
  limit=26)
D(30, "hard", "Both fruits through shooters and locks", colours=5,
  els="l@rows4-4:even V@floorends", goals="fruit0:2 fruit1:2", limit=26)
D(31, "relief", "Three colours on a house", colours=3, shape="house", goals="blue:18")
D(32, "medium", "Creams of all strengths", els="1@rows5-5:even 3@rows6-6:odd 5@centre:odd",
  goals="cream:all", limit=28)
D(33, "medium", "Big creatures on ice", els="i@bottom2 C@rows5-5:even", goals="red:15")
D(34, "medium", "Timer bombs in the windows", shape="windows", bombs="topscatter2/15",
  goals="green:14")
D(35, "hard", "Viruses, bricks and double coils", colours=5,
  els="b@bottom3 v@corners:even W@topscatter3", limit=25)
D(36, "relief", "An octagon for the score", shape="octagon", limit=20)
D(37, "medium", "Acorns, locks and walls", els="l@rows6-6:odd", goals="fruit0:3",
  walls_right=[idx(r, 3) for r in range(2, 6)] + [idx(r, 4) for r in range(2, 6)])
D(38, "medium", "Creatures, cream and bricks", els="b@bottom2 3@rows6-6:even c@rows4-4:odd",
  goals="cream:all", limit=26)
D(39, "medium", "A colour clearer through double locks", els="L@bigcentre:even",
  goals="king:1 yellow:14")
D(40, "hard", "Shooters around five-layer cream", colours=5,
  els="5@centre V@floorends", goals="cream:all", limit=28)
D(41, "relief", "A diamond of three colours", colours=3, shape="diamond",
  goals="red:18 blue:18")
D(42, "medium", "Pears and timer bombs", bombs="topscatter2/15", goals="fruit1:2")
D(43, "medium", "Big creatures behind walls", els="C@rows4-4:odd b@bottom2",
  walls_right=[idx(r, 2) for r in range(3, 9)] + [idx(r, 5) for r in range(3, 9)])
D(44, "medium", "Thick ice across the portals", shape="gap4", els="I@bottom2",
  goals="blue:14")
D(45, "hard", "Both fruits past creatures and double coils", colours=5,
  els="c@rows5-5:odd W@topscatter3", goals="fruit0:2 fruit1:2", limit=26)
D(46, "relief", "Greens on the steps", shape="steps", goals="green:16")
D(47, "medium", "Viruses, creams and double locks", els="2@lowband:even v@corners:odd L@rows4-4:even",
  goals="cream:all", limit=26)
D(48, "hard", "The last level: thick bricks under creams, shooters and thick ice", colours=5,
  els="B@bottom3 3@rows6-6:odd V@floorends I@rows7-7:even", goals="cream:all", limit=28)
