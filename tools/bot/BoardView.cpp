// BoardView: reading the board, finding the swaps the game accepts, and weighing them.
//
// Sections: reading the board; lines and groups; weights; swaps.
#include "tools/bot/BoardView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/goals/Label_TimerCandy.h"
#include "game/shell/Flag.h"

namespace bot {

namespace {

// Only a cream has layers, read from the digits after its 7-character prefix: "b_cream3" gives 3,
// and a name with no digits gives 0, which is raised to 1. A name that matches nothing counts as
// no blocker, so the weighing then looks at the piece on that cell instead.
int blockerKind(const std::string& name, int& layers) {
  layers = 0;
  if (name.rfind("b_cream", 0) == 0) {
    layers = std::max(1, std::atoi(name.c_str() + 7));
    return kCreamB;
  }
  if (name.rfind("b_lock", 0) == 0) return kLockB;
  if (name.rfind("b_ice", 0) == 0) return kIceB;
  if (name == "b_virus_shooter") return kShooterB;
  if (name == "b_virus") return kVirusB;
  if (name.rfind("b_moveable", 0) == 0) return kCreatureB;
  return kNoBlocker;
}

bool isLineSpecial(int sp) {
  return sp == Candy::kRowClearer || sp == Candy::kColumnClearer;
}
// A range test, so it depends on the order of the piece kinds in Candy. The colour clearer is
// tested separately where it matters.
bool isHSB(int sp) {
  return sp >= Candy::kRowClearer && sp <= Candy::kBomb;
}

}  // namespace

// --- reading the board

BoardView BoardView::capture(const Weights& w) {
  // Copies everything the weighing needs out of the game's static tables, so later calls work on
  // this snapshot and do not see the board change; capture again after every turn.
  BoardView v;
  v.w_ = w;
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r) {
      CellView& cell = v.cells_[c][r];
      Cube* cube = GameScene::array_cube[c][r];
      cell.exists = Cube::isExist(cube);
      // A missing cell keeps the CellView defaults (kind -1, colour -100, no blocker), which the
      // line search and the values below already treat as nothing there.
      if (!cell.exists) continue;
      cell.what = cube->hasWhat;
      cell.coil = cube->beCoveredByStatic_Not;
      cell.fruitExit = cube->isFruitExit;
      if (Candy* p = GameScene::array_candy[c][r]) {
        cell.sp = p->spType;
        cell.colour = p->color;
        cell.locked = p->isLocked;
        cell.moving = p->moveState == 1;
        cell.included = p->isIncluded;
        if (p->spType == Candy::kTimerBomb && p->timerLabel)
          if (auto* t = dynamic_cast<Label_TimerCandy*>(p->timerLabel->getParent()))
            cell.timer = t->getCount();
      }
      cell.reachable = Cube::getCandy(cube) != nullptr;
      if (ox::Node* bar = GameScene::array_barrier[c][r])
        cell.blocker = blockerKind(bar->getName(), cell.layers);
      // The node named b_brick1 stands for two layers; another bottom node counts as one.
      if (ox::Node* bottom = GameScene::array_bottom[c][r])
        cell.brick = bottom->getName() == "b_brick1" ? 2 : 1;
      // Each wall is stored once, on the cell to its left or below it. The last column and the top
      // row have no such neighbour, hence the bounds tests.
      if (c < 8) cell.wallRight = GameScene::hasStick(cube, GameScene::array_cube[c + 1][r]);
      if (r < 8) cell.wallUp = GameScene::hasStick(cube, GameScene::array_cube[c][r + 1]);
    }
  // What is still open is target less collected, held at zero: with 34 collected of 30 the goal
  // reads 0, not -4, so the tests for "> 0" mean the goal is unfinished.
  OpenGoals& g = v.goals_;
  g.colour[0] = std::max(0, Flag::num_target_candy0 - Flag::num_usr_candy0);
  g.colour[1] = std::max(0, Flag::num_target_candy1 - Flag::num_usr_candy1);
  g.colour[2] = std::max(0, Flag::num_target_candy2 - Flag::num_usr_candy2);
  g.colour[3] = std::max(0, Flag::num_target_candy3 - Flag::num_usr_candy3);
  g.bricks = std::max(0, Flag::num_target_brick - Flag::num_usr_brick);
  g.creams = std::max(0, Flag::num_target_cream - Flag::num_usr_cream);
  g.fruits = std::max(0, Flag::num_target_fruit0 - Flag::num_usr_fruit0) +
             std::max(0, Flag::num_target_fruit1 - Flag::num_usr_fruit1);
  g.kings = std::max(0, Flag::num_target_king - Flag::num_usr_king);
  g.score = std::max(0, Flag::num_target_score - Flag::num_usr_score);
  return v;
}

// Going left or down, the wall is found on the neighbour, because walls are stored only toward the
// right and up. The two cells must share a side: the column is compared first, without a look at
// the rows. The same cell twice counts as walled.
bool BoardView::wallBetween(int c0, int r0, int c1, int r1) const {
  if (c1 == c0 + 1) return cells_[c0][r0].wallRight;
  if (c1 == c0 - 1) return cells_[c1][r1].wallRight;
  if (r1 == r0 + 1) return cells_[c0][r0].wallUp;
  if (r1 == r0 - 1) return cells_[c1][r1].wallUp;
  return true;
}

// The finger can take the piece: it exists, is reachable, not locked and at rest.
bool BoardView::canTake(int c, int r) const {
  const CellView& cell = cells_[c][r];
  return cell.exists && cell.reachable && cell.sp >= 0 && !cell.locked && !cell.moving;
}

// --- lines and groups

namespace {

// The board after a swap, made by exchanging two pointers rather than copying cells. The pointers
// lead into the BoardView's own cells, so a Grid must not outlive it. A view reached through here
// describes the piece that moved; what belongs to the place, such as brick or a fruit exit, must
// be read from cells_ instead.
struct Grid {
  const CellView* cell[9][9];  // after the swap: the view of what now stands on each cell
  bool coilFlag[9][9];         // the cells' coil marks after the swap (they travel with it)
};

// A neighbour joins a line of `colour` (the game's rule: a piece or a locked piece, no coil mark,
// reachable, at rest, not a goal fruit, exactly that colour).
bool joins(const Grid& g, int c, int r, int colour) {
  // A position off the board simply does not join, and that is what stops the walks in lineThrough
  // at the edges.
  if (c < 0 || c > 8 || r < 0 || r > 8) return false;
  const CellView* v = g.cell[c][r];
  if (!v || !v->exists || !v->reachable || g.coilFlag[c][r] || v->moving || v->sp < 0) return false;
  if (v->sp == Candy::kFruit0 || v->sp == Candy::kFruit1) return false;
  if (v->what != Cube::kCandy && !v->locked) return false;
  return v->colour == colour;
}

struct Pos {
  int c, r;
  bool operator==(const Pos& o) const { return c == o.c && r == o.r; }
};

// Walks outward from p both ways until a cell does not join. p itself is taken without a test and
// comes first, so the result is never empty and is not sorted: from column 4 with matches on 3, 5
// and 6 it holds 4, 5, 6, 3.
std::vector<Pos> lineThrough(const Grid& g, Pos p, int colour, bool horizontal) {
  std::vector<Pos> line{p};
  const int dc = horizontal ? 1 : 0, dr = horizontal ? 0 : 1;
  for (int s = 1; joins(g, p.c + s * dc, p.r + s * dr, colour); ++s)
    line.push_back({p.c + s * dc, p.r + s * dr});
  for (int s = 1; joins(g, p.c - s * dc, p.r - s * dr, colour); ++s)
    line.push_back({p.c - s * dc, p.r - s * dr});
  return line;
}

// The group of the piece at p: every line of three or more reachable through its members.
std::vector<Pos> groupOf(const Grid& g, Pos p) {
  const int colour = g.cell[p.c][p.r]->colour;
  std::vector<Pos> group{p};
  // The group grows while it is walked, so the loop goes by index; iterators would be invalidated
  // by push_back. Each new member is searched both ways in turn, so a row of three that meets a
  // column of three at one cell gives 5 members. Without a line of three the result is p alone,
  // which callers recognise by a size below 3.
  for (size_t i = 0; i < group.size(); ++i)
    for (bool horizontal : {true, false}) {
      std::vector<Pos> line = lineThrough(g, group[i], colour, horizontal);
      if (line.size() < 3) continue;
      for (const Pos& q : line)
        if (std::find(group.begin(), group.end(), q) == group.end()) group.push_back(q);
    }
  return group;
}

// The special a group leaves: 0 none, else the piece kind.
int specialOf(const std::vector<Pos>& group) {
  // The shape matters only for four and five pieces. Four in a column leave a row clearer and four
  // in a row a column clearer, so the special fires across the line that made it. Five in a
  // straight line leave a colour clearer, five bent a bomb. Three pieces, or more than seven,
  // leave nothing.
  const size_t n = group.size();
  bool oneColumn = true, oneRow = true;
  for (const Pos& q : group) {
    oneColumn = oneColumn && q.c == group[0].c;
    oneRow = oneRow && q.r == group[0].r;
  }
  if (n == 4) return oneColumn ? Candy::kRowClearer : oneRow ? Candy::kColumnClearer : 0;
  if (n == 5) return oneColumn || oneRow ? Candy::kKing : Candy::kBomb;
  if (n == 6) return Candy::kBomb;
  if (n == 7) return Candy::kKing;
  return 0;
}

// A special stands beside p, outside the group: a special made at p can be swapped with it next.
bool specialBeside(const Grid& g, Pos p, const std::vector<Pos>& group) {
  static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& s : kSteps) {
    const Pos n{p.c + s[0], p.r + s[1]};
    if (n.c < 0 || n.c > 8 || n.r < 0 || n.r > 8) continue;
    // Members of the group are crushed with it, so a special among them would not be there to swap
    // with.
    if (std::find(group.begin(), group.end(), n) != group.end()) continue;
    const CellView* v = g.cell[n.c][n.r];
    if (v && v->reachable && v->sp >= Candy::kRowClearer && v->sp <= Candy::kKing) return true;
  }
  return false;
}

}  // namespace

// --- weights

double BoardView::pieceValue(const CellView& cell) const {
  if (cell.sp < 0) return 0;
  double v = w_.piece;
  // Only colours 0 to 3 can be goals; the test also keeps the default -100 from indexing the goal
  // table.
  if (cell.colour >= 0 && cell.colour < 4 && goals_.colour[cell.colour] > 0) v += w_.goalColour;
  if (cell.locked) v += w_.lock;
  // The urgency bonus starts below a count of 5: with the default weights a count of 2 adds 8 + 3
  // × 3 = 17, and a count of 5 or more adds just 8.
  if (cell.sp == Candy::kTimerBomb) v += w_.timerDefused + 3.0 * std::max(0, 5 - cell.timer);
  return v;
}

// The brick is added on top of whatever covers it, but of blocker, coil and piece only one counts.
// A lock is the exception among blockers: its piece is valued, with the lock bonus from
// pieceValue. With default weights, a cream over a brick is worth 4 + 4 = 8 while both are goals.
double BoardView::hitValue(const CellView& cell) const {
  if (!cell.exists) return 0;
  double v = 0;
  if (cell.brick > 0) v += goals_.bricks > 0 ? w_.brickGoal : 0.3;
  if (cell.blocker == kCreamB)
    v += goals_.creams > 0 ? w_.creamGoal : w_.inTheWay;
  else if (cell.blocker != kNoBlocker && cell.blocker != kLockB)
    v += w_.inTheWay;
  else if (cell.coil)
    v += w_.inTheWay;
  else
    v += pieceValue(cell);
  return v;
}

// Every existing cell of the rectangle, hit once.
double BoardView::areaValue(int c0, int r0, int c1, int r1) const {
  // The rectangle is cut to the board, so callers may pass edges outside it: rows -1 to 1 become
  // rows 0 and 1.
  double v = 0;
  for (int c = std::max(0, c0); c <= std::min(8, c1); ++c)
    for (int r = std::max(0, r0); r <= std::min(8, r1); ++r) v += hitValue(cells_[c][r]);
  return v;
}

// What a special standing in a crushed group does when it fires.
double BoardView::specialFireValue(const CellView& cell, int c, int r) const {
  // Counts the cells hit directly; specials among them are valued as plain pieces, without their
  // own blast, so this never recurses.
  switch (cell.sp) {
    case Candy::kRowClearer:
      return areaValue(0, r, 8, r);
    case Candy::kColumnClearer:
      return areaValue(c, 0, c, 8);
    case Candy::kBomb: {
      double v = 0;
      // The blast is a diamond of cells at most two steps away, counted along rows and columns: 1
      // + 3 + 5 + 3 + 1 = 13 cells when none is off the board.
      for (int dc = -2; dc <= 2; ++dc)
        for (int dr = -2; dr <= 2; ++dr)
          if (std::abs(dc) + std::abs(dr) <= 2 && inside(c + dc, r + dr))
            v += hitValue(cells_[c + dc][r + dr]);
      return v;
    }
    // A flat estimate, since the colour it would clear is not known here.
    case Candy::kKing:
      return 10.0;
    default:
      return 0;
  }
}

// --- swaps

bool BoardView::weigh(int c0, int r0, int c1, int r1, double& value) const {
  // Expects two side neighbours that canTake accepts with no wall between, as acceptedSwaps checks
  // beforehand. Combinations are tried first and return at once; only then are groups searched.
  // Blasts are centred on (c1, r1), the cell the first piece moves to, so exchanging the arguments
  // can change the value.
  const CellView& a = cells_[c0][r0];
  const CellView& b = cells_[c1][r1];
  value = 0;
  // A combination's blast, weighed as the player weighs combinations.
  auto combined = [&] {
    value *= w_.combination;
    return true;
  };
  // The combinations of two specials, in the order the game tries them.
  const bool aKing = a.sp == Candy::kKing, bKing = b.sp == Candy::kKing;
  // With exactly one colour clearer, the partner decides: a plain piece gives the sum over the
  // reachable pieces of its colour, a line clearer or bomb adds 2.5 for each of them and 10 more.
  // For 8 such pieces that is 30 extra. Another partner, such as a goal fruit, falls through to
  // the group search.
  if (aKing != bKing) {
    const CellView& other = aKing ? b : a;
    if (other.sp == Candy::kNormal || isHSB(other.sp)) {
      double all = 0;
      int count = 0;
      for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
          if (cells_[c][r].reachable && cells_[c][r].colour == other.colour)
            all += pieceValue(cells_[c][r]), ++count;
      value = all + (goals_.kings > 0 ? w_.kingGoal : 0) +
              (other.sp == Candy::kNormal ? 0 : 2.5 * count + 10);
      return combined();
    }
  }
  if ((a.sp == Candy::kBomb && isLineSpecial(b.sp)) ||
      (b.sp == Candy::kBomb && isLineSpecial(a.sp))) {
    // The line clearer sets the direction, whichever of the two was moved: three rows or three
    // columns round the target cell.
    const int line = a.sp == Candy::kBomb ? b.sp : a.sp;
    value = line == Candy::kRowClearer ? areaValue(0, r1 - 1, 8, r1 + 1)
                                       : areaValue(c1 - 1, 0, c1 + 1, 8);
    value += 5;
    return combined();
  }
  if (isLineSpecial(a.sp) && isLineSpecial(b.sp)) {
    value = areaValue(0, r1, 8, r1) + areaValue(c1, 0, c1, 8) + 3;
    return combined();
  }
  if (a.sp == Candy::kBomb && b.sp == Candy::kBomb) {
    value = areaValue(c1 - 3, r1 - 3, c1 + 3, r1 + 3) + 5;
    return combined();
  }
  if (aKing && bKing) {
    value = areaValue(0, 0, 8, 8) + (goals_.kings > 0 ? 2 * w_.kingGoal : 0);
    return combined();
  }

  // Otherwise a group search from each moved piece, on the board after the exchange.
  Grid g;
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r) {
      g.cell[c][r] = &cells_[c][r];
      g.coilFlag[c][r] = cells_[c][r].coil;
    }
  // Only the pieces change places; cells_ still shows the board before the swap.
  g.cell[c0][r0] = &b;
  g.cell[c1][r1] = &a;
  std::swap(g.coilFlag[c0][r0], g.coilFlag[c1][r1]);

  std::vector<Pos> crushed;
  bool any = false;
  for (Pos p : {Pos{c1, r1}, Pos{c0, r0}}) {
    // When both pieces end up in the same group, the second search would count all its cells
    // again.
    if (std::find(crushed.begin(), crushed.end(), p) != crushed.end()) continue;
    if (g.cell[p.c][p.r]->included) continue;  // the game searches from no piece counted before
    std::vector<Pos> group = groupOf(g, p);
    if (group.size() < 3) continue;
    any = true;
    const int sp = specialOf(group);
    if (sp == Candy::kRowClearer || sp == Candy::kColumnClearer) value += w_.madeLine;
    if (sp == Candy::kBomb) value += w_.madeBomb;
    if (sp == Candy::kKing) value += w_.madeKing + (goals_.kings > 0 ? w_.kingGoal : 0);
    // The weight is tested first, so the default of 0 skips the search of the neighbours.
    if (sp != 0 && w_.besideSpecial != 0 && specialBeside(g, p, group)) value += w_.besideSpecial;
    for (const Pos& q : group) crushed.push_back(q);
  }
  if (!any) return false;

  // Piece and place are read apart: the piece from the swapped grid, the brick from cells_, since
  // bricks stay put. The last term favours low rows: row 0 adds 0.08 × 8 = 0.64, row 8 nothing.
  // Three goal-coloured plain pieces in row 0 without bricks thus give 3 × 4 + 3 × 0.64 = 13.92.
  for (const Pos& q : crushed) {
    const CellView& piece = *g.cell[q.c][q.r];
    value += pieceValue(piece);
    if (cells_[q.c][q.r].brick > 0) value += goals_.bricks > 0 ? w_.brickGoal : 0.3;
    if (isHSB(piece.sp) || piece.sp == Candy::kKing) value += specialFireValue(piece, q.c, q.r);
    value += w_.lowBoard * (8 - q.r);
  }
  // Blockers beside the crushed pieces are hit once each.
  bool hit[9][9] = {};
  for (const Pos& q : crushed) {
    static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : kSteps) {
      const int c = q.c + s[0], r = q.r + s[1];
      if (!inside(c, r) || hit[c][r]) continue;
      const CellView& n = cells_[c][r];
      // Locks are left out here because pieceValue already credits a lock when its own piece is
      // crushed.
      if (!n.exists || (n.blocker == kNoBlocker && !n.coil) || n.blocker == kLockB) continue;
      // Marked so that a blocker touching several crushed pieces is not counted again for each.
      hit[c][r] = true;
      value += n.blocker == kCreamB && goals_.creams > 0 ? w_.creamGoal : w_.inTheWay;
    }
  }
  // Goal fruits fall through the cells crushed below them; one swapped downward moves a cell.
  if (goals_.fruits > 0) {
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const CellView* v = g.cell[c][r];
        if (!v || (v->sp != Candy::kFruit0 && v->sp != Candy::kFruit1)) continue;
        int below = 0;
        // Counts crushed cells lower in the fruit's column: a fruit in row 5 above crushed rows 1,
        // 2 and 3 gains 3 × 5 = 15 with the default step.
        for (const Pos& q : crushed) below += q.c == c && q.r < r;
        value += w_.fruitStep * below;
      }
    // Handles a fruit that is itself one of the swapped pieces. A step down earns what a step up
    // costs, a sideways one neither; reaching an exit cell comes on top, so a step down onto an
    // exit gives 5 + 40 = 45.
    for (auto [from, to] : {std::pair{&a, Pos{c1, r1}}, std::pair{&b, Pos{c0, r0}}}) {
      if (from->sp != Candy::kFruit0 && from->sp != Candy::kFruit1) continue;
      const int fromRow = from == &a ? r0 : r1;
      if (to.r < fromRow) value += w_.fruitStep;
      if (to.r > fromRow) value -= w_.fruitStep;
      if (cells_[to.c][to.r].fruitExit) value += w_.fruitExit;
    }
  }
  return true;
}

// Pairs each cell only with its right and lower neighbour, so a pair is weighed once, at most 72 +
// 72 = 144 in all. The first cell is therefore the left or upper one, and the moves come out in
// reading order of that cell.
std::vector<SwapMove> BoardView::acceptedSwaps() const {
  std::vector<SwapMove> out;
  for (int r = 8; r >= 0; --r)
    for (int c = 0; c < 9; ++c) {
      if (!canTake(c, r)) continue;
      const int next[2][2] = {{c + 1, r}, {c, r - 1}};  // right, then down
      for (const auto& n : next) {
        // The bounds test must come first, as canTake and wallBetween index the cells without
        // checking.
        if (!inside(n[0], n[1]) || !canTake(n[0], n[1]) || wallBetween(c, r, n[0], n[1])) continue;
        double v = 0;
        if (weigh(c, r, n[0], n[1], v)) out.push_back({indexOf(c, r), indexOf(n[0], n[1]), v});
      }
    }
  return out;
}

// --- boosters

int BoardView::goalUnits(const CellView& cell) const {
  // At most 2 for one cell: a brick plus either a cream or a plain piece of a wanted colour. A
  // blocker other than a lock hides the piece, and specials are not counted even in a wanted
  // colour.
  if (!cell.exists) return 0;
  int units = cell.brick > 0 && goals_.bricks > 0;
  if (cell.blocker == kCreamB && goals_.creams > 0) return units + 1;
  if (cell.blocker != kNoBlocker && cell.blocker != kLockB) return units;
  if (cell.sp == Candy::kNormal && cell.colour >= 0 && cell.colour < 4 &&
      goals_.colour[cell.colour] > 0)
    ++units;
  return units;
}

std::vector<BoosterMove> BoardView::boosterMoves() const {
  std::vector<BoosterMove> out;
  auto isFruit = [](const CellView& v) { return v.sp == Candy::kFruit0 || v.sp == Candy::kFruit1; };
  // The hammer and the bomb on every cell with something to hit (never on a goal fruit, which
  // only the exits take).
  for (int r = 8; r >= 0; --r)
    for (int c = 0; c < 9; ++c) {
      const CellView& cell = cells_[c][r];
      if (!cell.exists || isFruit(cell)) continue;
      if (cell.sp < 0 && cell.blocker == kNoBlocker && cell.brick == 0) continue;
      BoosterMove hammer{1, indexOf(c, r), hitValue(cell), goalUnits(cell)};
      // A special hit by the hammer goes off, so its blast is added to the value; the goal units
      // stay those of the one cell.
      if (cell.sp > 0 && cell.sp <= Candy::kKing) hammer.value += specialFireValue(cell, c, r);
      out.push_back(hammer);
      // The bomb booster takes the whole row and column. Their shared cell lies in both areas, so
      // it is subtracted once.
      BoosterMove bomb{2, indexOf(c, r),
                       areaValue(0, r, 8, r) + areaValue(c, 0, c, 8) - hitValue(cell), 0};
      // Here k runs along the row as a column and along the column as a row. Skipping k == r
      // leaves out the shared cell, which the row part has already counted: for column 2, row 3 it
      // is counted at k = 2 and skipped at k = 3.
      for (int k = 0; k < 9; ++k) {
        bomb.goalUnits += goalUnits(cells_[k][r]);
        if (k != r) bomb.goalUnits += goalUnits(cells_[c][k]);
      }
      out.push_back(bomb);
    }
  // The same-colour booster: every plain or locked piece of the colour tapped.
  for (int colour = 0; colour < 5; ++colour) {
    // A cell of -1 means no piece of this colour was found yet, and such a move is not offered.
    // The first match in reading order becomes the cell to tap, while value and goal units sum
    // over all matches.
    BoosterMove same{3, -1, 0, 0};
    for (int r = 8; r >= 0; --r)
      for (int c = 0; c < 9; ++c) {
        const CellView& cell = cells_[c][r];
        if (!cell.exists || !cell.reachable || cell.coil || cell.sp != Candy::kNormal ||
            cell.colour != colour)
          continue;
        if (same.cell < 0) same.cell = indexOf(c, r);
        same.value += hitValue(cell);
        same.goalUnits += goalUnits(cell);
      }
    if (same.cell >= 0) out.push_back(same);
  }
  return out;
}

}  // namespace bot
