// DialogGift: the gift before a level. For now only the pending gift that board construction
// turns into specials.
#pragma once

class DialogGift {
 public:
  // ===== statics =====
  static int type_color;  // colour of the pieces that become specials (0-2)
  static int type_num;    // specials still to place
  static int type_gift;   // special kind - 1 (0 row clearer ... 3 colour clearer)
  // ===== end of statics =====
};
