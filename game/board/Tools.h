// Tools: small shared helpers of the board and the scenes: level numbering, the reseeding random
// draw, list helpers, sprite and particle makers, point geometry and Bezier paths.
//
// Sections: level numbers; random numbers; lists; nodes; geometry.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Types.h"

class Cube;
namespace ox {
class Node;
class Sprite;
class ParticleSystem;
class BezierTo;
}  // namespace ox

class Tools {
 public:
  // --- level numbers: a global number is (chapter - 1) * 48 + level
  static int getChpNum(int n);
  static int getLevelNum(int n);

  // --- random numbers
  // 0 .. n-1 from the C library's 48-bit generator, reseeded on every call from the clock's whole
  // seconds plus the generator's next output. A count of 0 or less gives 0.
  static int getRandom(int n);

  // --- lists
  template <class T, class V>
  static bool hasElement(const std::vector<T>& list, const V& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
  }
  // First position of v, or -1.
  template <class T, class V>
  static int getIndexOfList(const std::vector<T>& list, const V& v) {
    auto it = std::find(list.begin(), list.end(), v);
    return it == list.end() ? -1 : int(it - list.begin());
  }
  // The cell indices 0-80 that are not hidden, in increasing order.
  static std::vector<int> getVisibleList(const std::vector<int>& hidden);
  // prefix0.png ... prefix9.png.
  static std::vector<std::string> getArray(const std::string& prefix);
  // Position of the n-th (from 1) occurrence of c in s, or the length of s when there are fewer
  // (or n is below 1): the level reader's Tools_ReadWrite::findNstPositon.
  static int findNstPositon(const std::string& s, char c, int n);

  // --- nodes
  // A sprite from an image file (fromFile; drawn from the sheet frame of that name where a loaded
  // sheet holds the picture) or a sheet frame, anchored at its centre, added to parent at
  // position; null when the image or frame is missing.
  static ox::Sprite* makeSprite(ox::Node* parent, const std::string& name, ox::Vec2 position,
                                bool fromFile);
  static ox::Sprite* makeSprite(ox::Node* parent, const std::string& name, ox::Vec2 position,
                                bool fromFile, int z);
  static ox::Sprite* makeSprite(ox::Node* parent, const std::string& name, ox::Vec2 position,
                                bool fromFile, ox::Vec2 anchor);
  static ox::Sprite* makeSprite(ox::Node* parent, const std::string& name, ox::Vec2 position,
                                bool fromFile, float scaleX, float scaleY);
  // The same with a y scale of Flag::scaleY.
  static ox::Sprite* makeSprite_ScaleY(ox::Node* parent, const std::string& name, ox::Vec2 position,
                                       bool fromFile);
  // Centre of a node's content, and the point (fx * width, fy * height) of it.
  static ox::Vec2 CETNER(const ox::Node* node);
  static ox::Vec2 POS(const ox::Node* node, float fx, float fy);
  static ox::ParticleSystem* playParticalEffect(ox::Node* parent, ox::Vec2 position,
                                                const std::string& file);

  // ===== Turn engine (game/turn) =====
  // a followed by the members of b that are not in a.
  template <class T>
  static std::vector<T> addAll(const std::vector<T>& a, const std::vector<T>& b) {
    std::vector<T> out = a;
    for (const T& v : b)
      if (!hasElement(out, v)) out.push_back(v);
    return out;
  }
  // The list without repeats, first occurrences kept in order.
  template <class T>
  static std::vector<T> fliterList(const std::vector<T>& list) {
    return addAll(std::vector<T>{}, list);
  }
  // Boosters: the cell, then for i = 1 to 9 the cells i above, below, left and right of it that
  // lie inside the grid; and every existing cell holding a piece (plain or special, locked or
  // not) of the colour of the piece on the cell, in list_Cube order.
  static std::vector<Cube*> getCrossCubeList(const Cube* cell);
  static std::vector<Cube*> getSameCubeList(const Cube* cell);
  // ===== end of turn engine =====

  // ===== Goals (game/goals) =====
  // After a settled turn: 1 go on, 2 lost, 3 won.
  static int Checker_GameState();
  // ===== end of goals =====

  // --- geometry
  static ox::Vec2 getPointByA(ox::Vec2 a, ox::Vec2 b, float t);
  // p turned about centre by `degrees`, counter-clockwise.
  static ox::Vec2 getPointByAngle(ox::Vec2 centre, ox::Vec2 p, float degrees);
  // A curved move from `from` to `to`: control points at 0.3 and 0.7 of the way, turned about
  // `from` by 45 and 20 degrees (the other way when mirrored). Bend 0 and 1 flatten the curve to
  // 0.3 and 0.6 of those angles.
  static ox::BezierTo* getBezier(ox::Vec2 from, ox::Vec2 to, bool mirrored, float duration = 1);
  static ox::BezierTo* getBezier(ox::Vec2 from, ox::Vec2 to, bool mirrored, float duration,
                                 int bend);
  // 16 points of a 4 x 4 grid for a page of the given size, rows from the top.
  static std::vector<ox::Vec2> getGridPoints(ox::Size size);
};
