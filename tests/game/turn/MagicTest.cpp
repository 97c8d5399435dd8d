// Boosters through real touches: choosing, cancelling and applying each booster, what each one
// hits, the refusals that cost nothing, the shop or offer behind a booster at 0, and the panel's
// plus signs, dots and count labels.
#include <string>

#include "engine/media/Label.h"
#include "game/board/Candy.h"
#include "game/dialogs/DialogBuy.h"
#include "tests/game/turn/MagicTestSupport.h"

using namespace magictest;
using turntest::pieceAt;

namespace {
// Looks for the shop by type among the children of layerAnimation_2. A missing layer gives null
// just as a layer without a shop does, so callers can read null as "no shop is open".
DialogBuy* openShop() {
  if (!GameScene::layerAnimation_2) return nullptr;
  for (ox::Node* n : GameScene::layerAnimation_2->getChildren())
    if (auto* d = dynamic_cast<DialogBuy*>(n)) return d;
  return nullptr;
}
}  // namespace

TEST_F(MagicTest, EachBoosterHitsItsCellsThroughTouchesAndCostsNoMove) {
  const BoardLayout board = turntest::quietLayout();
  // The hit rules below get this colour as their second argument; only the same-colour booster
  // uses it.
  const int red = turntest::backgroundColour(40);
  const struct {
    int type;
    int sound;                        // at the hit (same colour: at the tap)
    // Cells count 9 to a row, so 40 is row 4, column 4. The bomb's rule takes 13 (13 % 9 = 4) and
    // 44 (44 / 9 = 4) but not 50 (row 5, column 5): a cross of 17 cells, not a block.
    bool (*hit)(int index, int red);  // the cells the booster hits, tapped at 40
  } cases[] = {
      {magic::kHammer, 28, [](int k, int) { return k == 40; }},
      {magic::kBomb, 6, [](int k, int) { return k % 9 == 4 || k / 9 == 4; }},
      {magic::kSame, 29,
       [](int k, int colour) {
         // Cells 72, 73 and 65 are left out whatever backgroundColour() says of them, so the test
         // expects them to stay untouched.
         return k != 72 && k != 73 && k != 65 && turntest::backgroundColour(k) == colour;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    play(3, &board);
    // Types count from 1 but the stored counts and labels from 0: the hammer is index 0, the bomb
    // 1, the same-colour booster 2.
    const int index = magic::indexOf(c.type);
    // Both counters are read before the booster is chosen, so the comparison after settle() covers
    // choosing, tapping and the whole turn that follows.
    const int moves = Flag::num_usr_movetime;
    const int swaps = Flag::flag_boom_swaptimes;
    tapButton(c.type);
    ASSERT_EQ(scene()->magicType, c.type);
    EXPECT_FALSE(button(c.type)->isVisible());
    EXPECT_NE(panel()->getChildByName(magic::kSelectedName), nullptr);
    EXPECT_FALSE(Flag::FLAG_TOUCH_SWAP_EN) << "no swap while a booster is chosen";
    tapCell(40);
    EXPECT_TRUE(scene()->isMagicRunning);
    EXPECT_EQ(DataLevel::getMagicNum(index), 1) << "spent at the tap";
    // The frame of the hit: every cell hit is being blasted, no other.
    ASSERT_TRUE(h().stepUntil([] { return Cube::hasBooming(); }, 200));
    EXPECT_GE(plays(c.sound), 1);
    for (int k = 0; k < 81; ++k)
      EXPECT_EQ(GameScene::getCube(k)->isBooming, c.hit(k, red)) << "cell " << k;
    // settle() gives up after 1200 frames without reporting it, so a booster that never finishes
    // shows up only in the checks below.
    settle();
    EXPECT_EQ(Flag::num_usr_movetime, moves);
    EXPECT_EQ(Flag::flag_boom_swaptimes, swaps);
    EXPECT_TRUE(button(c.type)->isVisible());
    EXPECT_EQ(panel()->getChildByName(magic::kSelectedName), nullptr);
    EXPECT_TRUE(Flag::FLAG_TOUCH_SWAP_EN);
    auto* label = dynamic_cast<ox::Label*>(scene()->magicCountLabels[index]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "1");
    DataLevel::setMagicNum(index, 2);
  }
}

TEST_F(MagicTest, OffTheBoardTheBoosterStaysChosenAndItsButtonCancelsIt) {
  play(3);
  tapButton(magic::kBomb);
  ASSERT_EQ(scene()->magicType, magic::kBomb);
  tap({4, 100});                            // below the board, beside the panel
  // Heights count up from the bottom edge, so WIN_H - 4 lies just under the top of the screen.
  tap({Flag::WIN_W / 2, Flag::WIN_H - 4});  // the title bar
  EXPECT_EQ(scene()->magicType, magic::kBomb);
  EXPECT_FALSE(scene()->isMagicRunning);
  // Another booster cannot be chosen meanwhile.
  tapButton(magic::kHammer);
  EXPECT_EQ(scene()->magicType, magic::kBomb);
  EXPECT_TRUE(button(magic::kHammer)->isVisible());
  tapButton(magic::kBomb);
  EXPECT_EQ(scene()->magicType, magic::kNone);
  EXPECT_TRUE(button(magic::kBomb)->isVisible());
  EXPECT_EQ(panel()->getChildByName(magic::kSelectedName), nullptr);
  EXPECT_TRUE(Flag::FLAG_TOUCH_SWAP_EN);
  EXPECT_EQ(DataLevel::getMagicNum(1), 2) << "nothing spent";
  // Five taps were made in all: the bomb's button twice, the hammer's once and two off the board.
  // An exact 2 therefore also shows that the taps off the board were silent.
  EXPECT_EQ(plays(27), 2) << "choose and cancel; the hammer's tap made no sound";
}

TEST_F(MagicTest, TheSameColourBoosterIgnoresCellsWithoutAFruitColour) {
  const BoardLayout board = turntest::layout({{30, "K"}, {50, "F0"}});
  play(1, &board);
  // The piece is taken off after play() has brought the board to rest, and no check is requested:
  // a fall would refill the hole before the first tap reaches it.
  turntest::takeOff(40);
  // An empty cell, a coil piece, a colour clearer, a goal fruit.
  for (int cell : {40, 0, 30, 50}) {
    SCOPED_TRACE(cell);
    tapButton(magic::kSame);
    ASSERT_EQ(scene()->magicType, magic::kSame);
    tapCell(cell);
    // A refusal has no event to wait for, so a fixed run of frames gives a late strike time to
    // show.
    h().step(120);
    EXPECT_FALSE(scene()->isMagicRunning);
    EXPECT_EQ(scene()->magicType, magic::kSame) << "still chosen";
    EXPECT_EQ(DataLevel::getMagicNum(2), 2) << "nothing spent";
    EXPECT_EQ(plays(29), 0);
    // Without this the next round's tap on the button would cancel the booster instead of choosing
    // it, and the check of magicType would fail.
    tapButton(magic::kSame);  // cancel
  }
  // Proves that cell 0 really held a coil piece; otherwise its round would have passed without
  // testing one.
  ASSERT_NE(pieceAt(0), nullptr);
  EXPECT_TRUE(pieceAt(0)->isWenxiang);
}

TEST_F(MagicTest, TheHammerOnACellWithoutAPieceHitsItsBlocker) {
  play(1);
  // The blocker table is addressed by column and then row, so the cell is fetched first to turn
  // index 72 into that pair.
  Cube* cream = GameScene::getCube(72);
  ASSERT_NE(GameScene::array_barrier[cream->column][cream->row], nullptr);
  ASSERT_EQ(GameScene::array_barrier[cream->column][cream->row]->getName(), "b_cream2");
  tapButton(magic::kHammer);
  tapCell(72);
  settle();
  ox::Node* left = GameScene::array_barrier[cream->column][cream->row];
  ASSERT_NE(left, nullptr);
  // The number in the name rises as layers go: b_cream2 is the full blocker and b_cream3 what one
  // hit leaves of it.
  EXPECT_EQ(left->getName(), "b_cream3") << "one layer off";
  EXPECT_EQ(DataLevel::getMagicNum(0), 1);
}

// With none left a booster opens its shop whatever the coins: the price on the buy button, and
// when the coins fall short, how many are missing (the shop leads on to the offer wall itself).
TEST_F(MagicTest, ABoosterAtZeroOpensItsShopWithWhatIsMissingAndIsNeverChosen) {
  const struct {
    const char* name;
    int coins;
    bool viaPlus;
    int missing;
  } cases[] = {
      {"button, coins for the price", 300, false, 0},
      {"button, one coin short", 299, false, 1},
      {"button, no coins", 0, false, 300},
      {"plus sign, coins for the price", 300, true, 0},
      {"plus sign, coins short", 120, true, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataLevel::setMagicNum(0, 0);
    DataLevel::setUsrCoins(c.coins);
    offers = 0;
    play(3);
    ASSERT_TRUE(plus(magic::kHammer)->isVisible());
    EXPECT_FALSE(dot(magic::kHammer)->isVisible());
    tap(onScreen(c.viaPlus ? plus(magic::kHammer) : button(magic::kHammer)));
    EXPECT_EQ(scene()->magicType, magic::kNone);
    EXPECT_TRUE(Flag::FLAG_TOUCH_SWAP_EN);
    DialogBuy* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getBooster(), 0);
    EXPECT_EQ(shop->missingCoins(), c.missing);
    ox::Label* missing = shop->getMissingLabel();
    EXPECT_EQ(missing != nullptr && missing->isVisible(), c.missing > 0);
    if (c.missing > 0) {
      ASSERT_NE(missing, nullptr);
      EXPECT_EQ(missing->getString(), std::to_string(c.missing) + " more coins needed");
    }
    EXPECT_EQ(offers, 0) << "the shop first";
    // A second tap while the shop is up opens no second one.
    tap(onScreen(c.viaPlus ? plus(magic::kHammer) : button(magic::kHammer)));
    int shops = 0;
    for (ox::Node* n : GameScene::layerAnimation_2->getChildren())
      shops += dynamic_cast<DialogBuy*>(n) != nullptr;
    EXPECT_EQ(shops, 1);
  }
}

TEST_F(MagicTest, ThePanelShowsPlusSignsDotsAndSmallerLabelsForTenOrMore) {
  // The label shrinks from two digits on: 9 is still drawn at 0.5, 10 at 0.4, and 123 gets no
  // smaller than that. Plus sign and dot exclude each other, with the plus sign for a count of 0
  // only.
  const struct {
    int count;
    bool plusShown, dotShown;
    float labelScale;
  } cases[] = {{0, true, false, 0.5f},
               {1, false, true, 0.5f},
               {9, false, true, 0.5f},
               {10, false, true, 0.4f},
               {123, false, true, 0.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    DataLevel::setMagicNum(1, c.count);
    play(3);
    EXPECT_EQ(plus(magic::kBomb)->isVisible(), c.plusShown);
    EXPECT_EQ(dot(magic::kBomb)->isVisible(), c.dotShown);
    auto* label = dynamic_cast<ox::Label*>(scene()->magicCountLabels[1]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), std::to_string(c.count));
    EXPECT_FLOAT_EQ(label->getScale(), c.labelScale);
    EXPECT_FALSE(plus(magic::kHammer)->isVisible()) << "two hammers of a new player";
  }
}
