// LabelCommon: bitmap-font number labels for dialogs and menus ("15", "X3", "2-15", "3/5").
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace ox {
class Label;
class Node;
}  // namespace ox

class LabelCommon {
 public:
  // Each adds the label to parent at position (centred) and returns it.
  static ox::Label* makeBMF(ox::Node* parent, ox::Vec2 position, int value,
                            const std::string& font);
  static ox::Label* makeBMF_X(ox::Node* parent, ox::Vec2 position, int value,
                              const std::string& font);
  static ox::Label* makeBMFLevel(ox::Node* parent, ox::Vec2 position, int a, int b,
                                 const std::string& font);
  static ox::Label* makeBMFPage(ox::Node* parent, ox::Vec2 position, int a, int b,
                                const std::string& font, float scale);
};
