// The booster shop through real touches: the price decides between a purchase and the host's
// offer wall, purchases add up, and closing refreshes the booster panel.
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/dialogs/DialogBuy.h"
#include "tests/game/turn/MagicTestSupport.h"

using namespace magictest;

namespace {
DialogBuy* openShop() {
  if (!GameScene::layerAnimation_2) return nullptr;
  for (ox::Node* n : GameScene::layerAnimation_2->getChildren())
    if (auto* d = dynamic_cast<DialogBuy*>(n)) return d;
  return nullptr;
}
}  // namespace

class DialogBuyTest : public MagicTest {
 protected:
  // With none of booster `index` left and `coins` in the purse, the plus sign opens the shop.
  DialogBuy* shopFor(int index, int coins) {
    DataLevel::setMagicNum(index, 0);
    DataLevel::setUsrCoins(coins);
    play(3);
    DialogBuy* shop = nullptr;
    if (coins >= magic::byIndex(index).price) {
      tap(onScreen(plus(magic::byIndex(index).type)));
      h().step(30);  // the pop-in
      shop = openShop();
    } else {
      // Short of coins the panel leads to the offer wall: open the shop by hand.
      shop = DialogBuy::make(index);
      GameScene::layerAnimation_2->addChild(shop);
      h().step(30);
    }
    return shop;
  }
  void press(DialogBuy* shop, const char* file) {
    ox::Sprite* b = shop->getButton(file);
    ASSERT_NE(b, nullptr) << file;
    tap(onScreen(b));
    h().step(int(DialogBuy::kActDelay * 60) + 2);
  }
};

TEST_F(DialogBuyTest, ThePriceDecidesBetweenAPurchaseAndTheOfferWall) {
  const struct {
    int index, coins;
    bool bought;
    int coinsAfter, countAfter;
  } cases[] = {
      {2, 599, false, 599, 0},  // same colour: 600
      {2, 600, true, 0, 3},
      {0, 300, true, 0, 3},     // hammer: 300
      {1, 1000, true, 600, 3},  // bomb: 400
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " with " << c.coins);
    offers = 0;
    DialogBuy* shop = shopFor(c.index, c.coins);
    ASSERT_NE(shop, nullptr);
    press(shop, "btn_video_playR.png");
    EXPECT_EQ(DataLevel::getUsrCoins(), c.coinsAfter);
    EXPECT_EQ(DataLevel::getMagicNum(c.index), c.countAfter);
    EXPECT_EQ(offers, c.bought ? 0 : 1);
    ASSERT_NE(shop->getCoinLabel(), nullptr);
    EXPECT_EQ(shop->getCoinLabel()->getString(), std::to_string(c.coinsAfter));
    EXPECT_EQ(openShop(), shop) << "the shop stays open";
    EXPECT_EQ(plays(24), c.bought ? 1 : 0);
  }
}

TEST_F(DialogBuyTest, PurchasesAddUpAndClosingRefreshesThePanel) {
  DialogBuy* shop = shopFor(0, 700);
  ASSERT_NE(shop, nullptr);
  press(shop, "btn_video_playR.png");
  press(shop, "btn_video_playR.png");
  EXPECT_EQ(DataLevel::getMagicNum(0), 6);
  EXPECT_EQ(DataLevel::getUsrCoins(), 100);
  press(shop, "btn_video_playR.png");  // 100 coins: the offer wall
  EXPECT_EQ(offers, 1);
  press(shop, "btn_offer.png");
  press(shop, "pic_coins_label_X.png");
  EXPECT_EQ(offers, 3);
  // The board cannot be touched through the shop.
  tap(onScreen(button(magic::kHammer)));
  EXPECT_EQ(scene()->magicType, magic::kNone);
  press(shop, "btn_close.png");
  EXPECT_EQ(openShop(), nullptr);
  EXPECT_FALSE(plus(magic::kHammer)->isVisible());
  auto* label = dynamic_cast<ox::Label*>(scene()->magicCountLabels[0]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "6");
  // Now the hammer can be chosen.
  tapButton(magic::kHammer);
  EXPECT_EQ(scene()->magicType, magic::kHammer);
}

TEST_F(DialogBuyTest, TheClockOfATimedLevelWaitsWhileTheShopIsOpen) {
  DataLevel::setMagicNum(0, 0);
  DataLevel::setUsrCoins(300);
  play(2);                        // 60 seconds
  Flag::flag_touch_start = true;  // the clock runs from the first touch
  h().step(150);
  const int running = Flag::num_usr_movetime;
  EXPECT_LT(running, 60);
  tap(onScreen(plus(magic::kHammer)));
  DialogBuy* shop = openShop();
  ASSERT_NE(shop, nullptr);
  h().step(300);
  EXPECT_EQ(Flag::num_usr_movetime, running) << "five seconds in the shop cost none";
  press(shop, "btn_close.png");
  h().step(130);
  EXPECT_LT(Flag::num_usr_movetime, running);
}
