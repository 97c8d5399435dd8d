// The list of every picture the generator makes: its asset name, its sprite sheet and its painter.
#pragma once

#include "Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// The six sprite sheets the game loads at start-up; None for pictures only loaded from file.
enum class Sheet { Elements, Border, Barrier, Effect, Chp, GameScene, None };

// Plist file name of a sheet ("Orchardale-tilex-elements.plist", "csb_effect1/effect.plist", ...).
std::string sheetPlistName(Sheet s);
// Page image of a sheet, beside its plist.
std::string sheetPageName(Sheet s);
constexpr Sheet kAllSheets[] = {Sheet::Elements, Sheet::Border, Sheet::Barrier,
                                Sheet::Effect,   Sheet::Chp,    Sheet::GameScene};

struct ImageAsset {
  std::string name;  // asset path, also the frame name in its sheet
  Sheet sheet;
  std::function<Image()> paint;
};

class Catalog {
 public:
  void add(std::string name, Sheet sheet, std::function<Image()> paint) {
    images_.push_back({std::move(name), sheet, std::move(paint)});
  }
  const std::vector<ImageAsset>& images() const { return images_; }

 private:
  std::vector<ImageAsset> images_;
};

// Each picture family registers itself.
void addPieces(Catalog& c);
void addBlockers(Catalog& c);
void addBoardPieces(Catalog& c);
void addHud(Catalog& c);
void addDialogs(Catalog& c);
void addMenus(Catalog& c);
void addBackgrounds(Catalog& c);
void addEffectSprites(Catalog& c);

// The complete catalogue in a fixed order.
Catalog fullCatalog();

}  // namespace assetgen
