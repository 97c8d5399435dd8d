// Locks: hold the piece of their cell in place. The piece can still be matched, but a match or an
// effect that would crush it breaks the lock instead. A double lock (LockX) takes two such hits.
#pragma once

#include "engine/base/Ref.h"
#include "game/blockers/Blocker.h"

class Candy;

class Lock : public Blocker {
 public:
  // Locks the cell's piece; the caller fills the barrier slot.
  static Lock* make(ox::Node* layer, ox::Vec2 position);
  // The lock in the barrier slot of the cell at position, or null.
  static Lock* get(ox::Vec2 position);
  // Breaks: the piece is free to move and match again.
  void doCrush() override;
  static void boomAction(ox::Vec2 position);

  ox::RefPtr<Candy> candy;  // the piece it locked

 protected:
  Lock() = default;
};

class LockX : public Blocker {
 public:
  static LockX* make(ox::Node* layer, ox::Vec2 position);
  static LockX* get(ox::Vec2 position);
  // Leaves a single lock on the same piece.
  void doCrush() override;
  static void boomAction(ox::Vec2 position);

  ox::RefPtr<Candy> candy;

 protected:
  LockX() = default;
};
