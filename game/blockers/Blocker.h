// Blocker: the sprite every board obstacle is made of. Its node name tells its kind; it is scaled
// to one cell and remembers that scale; it finds its cell by where it stands.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/media/Sprite.h"

class Cube;

class Blocker : public ox::Sprite {
 public:
  // One hit; what it does depends on the kind (nothing for kinds that cannot be hit).
  virtual void doCrush() {}

  // The cell under the blocker (null when it stands off the board).
  Cube* getCell() const;

  float baseScale = 1;  // cell size / image width

 protected:
  Blocker() = default;
  // Shows the sheet frame, names the node, fits it to a cell at position and adds it to layer.
  void setUp(ox::Node* layer, ox::Vec2 position, const std::string& frame, const std::string& name);
};
