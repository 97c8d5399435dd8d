// ElementCard: the panel, the title and a row a new element.
#include "game/dialogs/ElementCard.h"

#include <algorithm>
#include <string>

#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/dialogs/DialogKit.h"
#include "game/shell/Flag.h"

namespace elementcard {

namespace {
constexpr const char* kFont = "fnt/fnt_mt.fnt";
constexpr float kTitleScale = 0.75f;
constexpr float kLineScale = 0.5f;
// The side of a picture, of the panel's height: larger when it is the card's only one.
constexpr float kPictureShare = 0.17f, kOnlyPictureShare = 0.28f;

ox::Label* text(ox::Node* on, const std::string& what, ox::TextHAlignment align) {
  ox::Label* l = ox::Label::createWithBMFont(kFont, what, align);
  on->addChild(l, 3);
  return l;
}
}  // namespace

ox::Sprite* make(ox::Node* parent, const std::vector<levelelements::Element>& fresh) {
  if (!parent || fresh.empty()) return nullptr;
  ox::Sprite* card = Flag::getSpriteByTex("pause_panel.png");
  if (!card) return nullptr;
  card->setName(kCardName);
  card->setScale(dialogkit::panelScale());
  card->setPosition({0.5f * Flag::WIN_W, 0.55f * Flag::WIN_H});
  parent->addChild(card, 4);
  const ox::Size s = card->getContentSize();

  ox::Label* title = text(card, "New!", ox::TextHAlignment::CENTER);
  title->setAnchorPoint({0.5f, 0.5f});
  title->setScale(kTitleScale);
  title->setPosition({0.5f * s.width, 0.84f * s.height});

  const int rows = std::min(int(fresh.size()), kMostRows);
  // The rows share the room under the title, from 0.72 to 0.1 of the panel's height.
  const float top = 0.72f * s.height, bottom = 0.1f * s.height;
  const float rowH = (top - bottom) / float(std::max(rows, 2));
  const float firstY = rows == 1 ? 0.43f * s.height : top - 0.5f * rowH;
  const float side =
      std::min((rows == 1 ? kOnlyPictureShare : kPictureShare) * s.height, 0.9f * rowH);
  for (int i = 0; i < rows; ++i) {
    const levelelements::ElementInfo& e = levelelements::info(fresh[size_t(i)]);
    const float y = firstY - float(i) * rowH;
    ox::Sprite* pic = Flag::getSprite(e.picture);
    if (!pic) pic = Flag::getSpriteByTex(e.picture);
    if (pic) {
      const ox::Size p = pic->getContentSize();
      const float big = std::max(p.width, p.height);
      if (big > 0) pic->setScale(side / big);
      if (e.tint) pic->setColor({uint8_t(e.tint >> 16), uint8_t(e.tint >> 8), uint8_t(e.tint)});
      pic->setPosition({0.17f * s.width, y});
      pic->setName(kPictureName + std::to_string(i));
      card->addChild(pic, 3);
    }
    ox::Label* line = text(card, e.line, ox::TextHAlignment::LEFT);
    line->setName(kLineName + std::to_string(i));
    line->setAnchorPoint({0.0f, 0.5f});
    // As large as fits between the picture and the panel's right edge.
    const float room = 0.66f * s.width, w = line->getContentSize().width;
    line->setScale(w > 0 ? std::min(kLineScale, room / w) : kLineScale);
    line->setPosition({0.29f * s.width, y});
  }
  return card;
}

}  // namespace elementcard
