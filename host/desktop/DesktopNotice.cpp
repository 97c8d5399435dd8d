// The desktop's notice banner, drawn by the director over every scene.
#include "host/desktop/DesktopNotice.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/media/Label.h"
#include "engine/scene/Scene.h"

namespace {
constexpr float kBannerHeight = 40;
// The fade follows the kSeconds wait, so a banner is gone 6.5 s after it was shown.
constexpr float kFadeSeconds = 0.5f;
}  // namespace

void DesktopNotice::show(const std::string& text) {
  ox::Director* d = ox::Director::getInstance();
  ox::Size vis = d->getVisibleSize();
  auto* banner = ox::LayerColor::create({40, 30, 20, 200}, vis.width, kBannerHeight);
  banner->setPosition(0, vis.height - kBannerHeight);
  // The fade runs on the banner alone; cascading carries the opacity on to the label.
  banner->setCascadeOpacityEnabled(true);
  // The name doubles as the record of the text, which showing() reads back.
  banner->setName(text);
  if (auto* label = ox::Label::createWithBMFont(kFont, text, ox::TextHAlignment::CENTER)) {
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(vis.width / 2, kBannerHeight / 2);
    float k = 0.6f;
    const float w = label->getContentSize().width * k;
    // Shrinks long text to 94% of the width. On a 480 wide view a 1000 wide label gives w = 600
    // against a limit of 451.2, so k drops from 0.6 to 0.4512.
    if (w > vis.width * 0.94f) k *= vis.width * 0.94f / w;
    label->setScale(k);
    banner->addChild(label);
  }
  d->setNotificationNode(banner);
  // Hide comes last because showing() goes by visibility: the node stays with the director after
  // the fade, but no longer counts as a notice.
  banner->runAction(ox::Sequence::create(ox::DelayTime::create(kSeconds),
                                         ox::FadeOut::create(kFadeSeconds), ox::Hide::create()));
}

std::string DesktopNotice::showing() {
  ox::Node* n = ox::Director::getInstance()->getNotificationNode();
  return n && n->isVisible() ? n->getName() : std::string();
}
