// BoardSetup: reading a hand-made first fill and putting its pieces on the board.
#include "game/turn/BoardSetup.h"

#include <sstream>
#include <vector>

#include "game/board/BoardText.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"

namespace {

// Resets the token first, so "." returns with keep still true and any other token clears it. The
// colour digit is tested only after K, F0 and F1, which have no digit. "3b" gives colour 3 and
// kColumnClearer, a bare "3" leaves spType at 0, and "5" or "12" is refused.
bool parseToken(const std::string& t, BoardToken& out) {
  out = BoardToken{};
  if (t == ".") return true;
  out.keep = false;
  if (t == "K") {
    out.spType = Candy::kKing;
    out.color = Candy::kNoColour;
    return true;
  }
  if (t == "F0" || t == "F1") {
    out.spType = t == "F0" ? Candy::kFruit0 : Candy::kFruit1;
    out.color = Candy::kFruitColour;
    return true;
  }
  if (t.empty() || t.size() > 2 || t[0] < '0' || t[0] > '4') return false;
  out.color = t[0] - '0';
  if (t.size() == 1) return true;
  switch (t[1]) {
    case 'a':
      out.spType = Candy::kRowClearer;
      return true;
    case 'b':
      out.spType = Candy::kColumnClearer;
      return true;
    case 'c':
      out.spType = Candy::kBomb;
      return true;
    case 't':
      out.spType = Candy::kTimerBomb;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Rows fill the layout in index order, so row 2, column 4 lands at 2 * 9 + 4 = 22, the index
// apply() hands to getCube. On failure the rows read so far stay in out.
bool BoardSetup::parse(const std::string& text, const std::string& file, BoardLayout& out,
                       std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0, rows = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // With CRLF endings a blank line still holds "\r", which would count as a row with no tokens.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only a '#' in the first column marks a comment; an indented one is read as a row.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    auto fail = [&](const std::string& what) {
      error = file + ":" + std::to_string(lineNo) + ": " + what;
      return false;
    };
    // Tested before any write, since a tenth row would index past the 81 entries.
    if (rows == 9) return fail("more than nine rows");
    if (tokens.size() != 9)
      return fail("a row needs nine tokens, found " + std::to_string(tokens.size()));
    for (int c = 0; c < 9; ++c)
      if (!parseToken(tokens[size_t(c)], out[size_t(rows * 9 + c)]))
        return fail("bad token \"" + tokens[size_t(c)] +
                    "\" (a colour 0-4 with an optional a, b, c or t; K; F0; F1; or .)");
    ++rows;
  }
  if (rows != 9) {
    error =
        file + ":" + std::to_string(lineNo) + ": nine rows needed, found " + std::to_string(rows);
    return false;
  }
  return true;
}

void BoardSetup::apply(const BoardLayout& layout) {
  for (int k = 0; k < 81; ++k) {
    const BoardToken& t = layout[size_t(k)];
    if (t.keep) continue;
    Cube* cell = GameScene::getCube(k);
    if (!Cube::isExist(cell) || cell->beCoveredByStatic || cell->beCoveredByStatic_Not) continue;
    Candy* old = GameScene::array_candy[cell->column][cell->row];
    // A token replaces a piece but never fills an empty cell.
    if (!old || old->isWenxiang) continue;
    // Lock and draw order are read before the old piece is taken off its layer.
    const bool locked = old->isLocked;
    const int z = old->getLocalZOrder();
    old->removeFromParent();
    GameScene::removeCandyFromList(old);
    // A timer bomb is made as a normal piece and converted below, where it gets its countdown.
    const int kind = t.spType == Candy::kTimerBomb ? Candy::kNormal : t.spType;
    Candy* p = Candy::make(GameScene::layerCandy, cell->getPosition(), t.color, kind, true);
    if (!p) continue;
    p->setLocalZOrder(z);
    // The cell's own marks are not touched, so the new piece must match the lock they record.
    p->isLocked = locked;
    if (t.spType == Candy::kTimerBomb) p->setToTimerBomb(kTimerCount);
    GameScene::addCandyToList(p);
    GameScene::array_candy[cell->column][cell->row] = p;
  }
}

std::string BoardSetup::describe() {
  return BoardText::describe();
}
