// The full picture catalogue and the names of the six sprite sheets.
#include "Catalog.h"

namespace assetgen {

// Maps a sheet to its plist path, derives the page image's path from that, and fills one Catalog
// by calling the family functions in turn. Sheet::None gives an empty string from both name
// functions.
std::string sheetPlistName(Sheet s) {
  switch (s) {
    case Sheet::Elements:
      return "Orchardale-tilex-elements.plist";
    case Sheet::Border:
      return "Orchardale-tilex-border.plist";
    case Sheet::Barrier:
      return "Orchardale-tilex-barrier.plist";
    case Sheet::Effect:
      return "csb_effect1/effect.plist";
    case Sheet::Chp:
      return "Orchardale-tilex-chp.plist";
    case Sheet::GameScene:
      return "Orchardale-tilex-gamescene.plist";
    case Sheet::None:
      break;
  }
  return "";
}

std::string sheetPageName(Sheet s) {
  std::string p = sheetPlistName(s);
  if (p.empty()) return p;
  // Drops the six characters of ".plist", so csb_effect1/effect.plist becomes
  // csb_effect1/effect.png.
  return p.substr(0, p.size() - 6) + ".png";
}

Catalog fullCatalog() {
  Catalog c;
  addPieces(c);
  addBlockers(c);
  addBoardPieces(c);
  addHud(c);
  addDialogs(c);
  addMenus(c);
  addBackgrounds(c);
  addEffectSprites(c);
  return c;
}

}  // namespace assetgen
