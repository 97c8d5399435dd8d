// Creams: fill a cell in five strengths. Each neighbouring crush wears one strength off (Cream1,
// the thickest, to Cream5); the last flies to the cream goal while it is open and leaves an empty
// cell that the refill fills.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "game/blockers/Blocker.h"

class Cream : public Blocker {
 public:
  // Strength 1 (thickest) to 5 (last).
  int getLayer() const { return layer_; }
  // Leaves the next strength, or clears the cell after the last.
  void doCrush() override;

 protected:
  Cream() = default;
  // Fits the cream of a strength to the cell at position and covers the cell.
  void setUpCream(ox::Node* layer, ox::Vec2 position, int strength);
  int layer_ = 1;
};

class Cream1 : public Cream {
 public:
  static Cream1* make(ox::Node* layer, ox::Vec2 position);

 protected:
  Cream1() = default;
};

class Cream2 : public Cream {
 public:
  static Cream2* make(ox::Node* layer, ox::Vec2 position);

 protected:
  Cream2() = default;
};

class Cream3 : public Cream {
 public:
  static Cream3* make(ox::Node* layer, ox::Vec2 position);

 protected:
  Cream3() = default;
};

class Cream4 : public Cream {
 public:
  static Cream4* make(ox::Node* layer, ox::Vec2 position);

 protected:
  Cream4() = default;
};

class Cream5 : public Cream {
 public:
  // Every Cream5 of the level, held so that a cream keeps living while it flies to the goal.
  static std::vector<ox::RefPtr<Cream5>> list_Cream5;
  // The cream goal is shown on the goal panel.
  static bool isTarget_Cream;

  static Cream5* make(ox::Node* layer, ox::Vec2 position);
  static bool isTarget();
  static bool isFinished();
  // Flies into the goal panel and counts one cream on arrival.
  void flyToTargetLabel(ox::Vec2 point);

 protected:
  Cream5() = default;
};

// The cream of a strength (1 to 5) at position; null for any other strength.
Cream* makeCream(int strength, ox::Node* layer, ox::Vec2 position);
