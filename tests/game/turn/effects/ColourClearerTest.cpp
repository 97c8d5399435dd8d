// Colour clearers: the beams to every piece of the colour, a colour of only moving pieces, and a
// colour clearer swapped with a line or bomb special turning the colour into specials.
#include "tests/game/turn/effects/EffectTestSupport.h"

using namespace fxtest;

namespace {
// Counts every listed piece with this colour value, specials included, so a result of 0 means that
// no piece of the colour is left in the list.
int countColour(int colour) {
  int n = 0;
  for (Candy* p : GameScene::list_Candy)
    if (p->color == colour) ++n;
  return n;
}
}  // namespace

TEST_F(EffectTest, AColourClearerBeamsToEveryPieceOfTheColourTopRowFirst) {
  BoardLayout b = layout({{40, "K"}});
  // Nothing spawns on this level, so no new green piece can fall in and spoil the count of 0 at
  // the end.
  auto game = play(2, 2, &b);
  Candy* clearer = pieceAt(40);
  Candy* green = pieceAt(41);
  const int colour = green->color;
  Flag::flag_sp_boomming = true;
  // Made directly, without a swap, which is why the flag above is set by hand. The RefPtr keeps
  // the effect alive after it leaves its layer, so it can still be asked for its parent.
  ox::RefPtr<Crush_King> fx(Crush_King::make(GameScene::layerAnimation, clearer, green));
  ASSERT_TRUE(fx);
  // Index 0 is the top-left cell, so counting up gives the top row first, left to right. The
  // background holds 18 pieces of colour 1: two in each of the nine rows.
  std::vector<int> want;
  for (int k = 0; k < 81; ++k)
    if (pieceAt(k)->color == colour) want.push_back(k);
  EXPECT_EQ(indices(fx->targetsLeft()), want);
  for (int k : want) EXPECT_TRUE(pieceAt(k)->isReadyCrush) << k;
  EXPECT_TRUE(clearer->isBombing);

  ASSERT_TRUE(game->headless().stepUntil([&] { return fx->targetsLeft().empty(); }, 120));
  EXPECT_EQ(plays(37), 1) << "the beams' sound";
  EXPECT_EQ(pieceAt(40), clearer) << "the clearer waits 83 ticks after its last beam";
  ASSERT_TRUE(game->headless().stepUntil([&] { return !fx->getParent(); }, 120));
  EXPECT_EQ(plays(36), 1) << "the last target's sound";
  EXPECT_EQ(countColour(colour), 0);
  // Indexed by colour. Four entries are enough because the background uses colours 0 to 3 only;
  // green is 1 here.
  const int counted[4] = {Flag::num_usr_candy0, Flag::num_usr_candy1, Flag::num_usr_candy2,
                          Flag::num_usr_candy3};
  EXPECT_EQ(counted[colour], int(want.size()));
  EXPECT_EQ(Flag::num_usr_king, 1);
  EXPECT_FALSE(pieceAt(40));
  EXPECT_FALSE(Flag::flag_sp_boomming);
  EXPECT_EQ(Flag::Flag_En_Check_Crush, Flag::kCrushRequested) << "a crush check is asked for";
  game->runUntilSettled();
  EXPECT_TRUE(game->settled());
}

TEST_F(EffectTest, AColourOfOnlyMovingPiecesSendsNoBeamsAndStillCounts) {
  BoardLayout b = layout({{40, "K"}});
  auto game = play(2, 2, &b);
  Candy* clearer = pieceAt(40);
  Candy* green = pieceAt(41);
  // Marked as moving by hand, before the effect is made, because the targets are already chosen
  // when make returns.
  for (Candy* p : GameScene::list_Candy)
    if (p->color == green->color) p->moveState = 1;
  Flag::flag_sp_boomming = true;
  ox::RefPtr<Crush_King> fx(Crush_King::make(GameScene::layerAnimation, clearer, green));
  ASSERT_TRUE(fx);
  EXPECT_TRUE(fx->targetsLeft().empty());
  // The frames below count from the moment the effect becomes active. At about 1.66 ticks a frame,
  // 45 frames give some 75 ticks and 55 give some 91, on either side of 83.
  ASSERT_TRUE(game->headless().stepUntil([&] { return fx->isActive(); }, 60));
  // 83 ticks are about 50 frames: still there after 45, gone after 55.
  game->headless().step(45);
  EXPECT_EQ(pieceAt(40), clearer);
  game->headless().step(10);
  EXPECT_FALSE(fx->getParent());
  EXPECT_FALSE(pieceAt(40));
  EXPECT_EQ(Flag::num_usr_king, 1);
  for (Candy* p : GameScene::list_Candy)
    if (p->color == green->color) {
      EXPECT_FALSE(p->isBombing);
      // No real fall will end the move state set above, so it is put back before the board has to
      // settle.
      p->moveState = 0;
    }
  game->runUntilSettled();
  EXPECT_TRUE(game->settled());
}

TEST_F(EffectTest, AColourClearerWithASpecialTurnsTheColourIntoSpecialsThatAllFire) {
  const struct {
    const char* special;
    bool bombs;
  } cases[] = {{"2a", false}, {"2c", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.special);
    BoardLayout b = layout({{40, "K"}, {41, c.special}});
    auto game = play(2, 1, &b);
    std::vector<Candy*> blue;
    for (int k = 0; k < 81; ++k)
      if (pieceAt(k)->color == Candy::kBlue) blue.push_back(pieceAt(k));
    // The raw pointers in blue are read after the pieces have been crushed; these references keep
    // them valid until then.
    std::vector<ox::RefPtr<Candy>> keep(blue.begin(), blue.end());
    startSwap(*game, 40, 41);
    ASSERT_TRUE(game->headless().stepUntil([] { return Crush_KingSpecial::sp != nullptr; }, 30));
    EXPECT_EQ(Crush_KingSpecial::size_left, int(blue.size()));
    EXPECT_EQ(Crush_KingSpecial::typeSwap, c.bombs ? Candy::kBomb : Candy::kRowClearer);

    // Read once the swap has run, since the special on 41 takes part in it. Entry i belongs to
    // blue[i].
    std::vector<ox::Vec2> home;
    for (Candy* p : blue) home.push_back(p->getPosition());
    // The last pulls are still on their way when shooting begins; by the time crushing begins
    // every piece has been turned.
    ASSERT_TRUE(game->headless().stepUntil([] { return Crush_KingSpecial::flag_start_crush == 1; },
                                           60 * 10));
    ASSERT_TRUE(game->headless().stepUntil([] { return Crush_KingSpecial::flag_start_crush == 2; },
                                           60 * 10));
    for (Candy* p : blue) {
      // A swapped line clearer may leave either direction on a piece, so both pass; a bomb must
      // give bombs only.
      if (c.bombs)
        EXPECT_EQ(p->spType, Candy::kBomb);
      else
        EXPECT_TRUE(p->spType == Candy::kRowClearer || p->spType == Candy::kColumnClearer);
    }
    // The last shot lands within 0.4 s: every piece not yet crushed stands in its own cell again.
    game->headless().step(24);
    for (size_t i = 0; i < blue.size(); ++i) {
      // Crushing has already begun, so a piece that has fired need not be in its cell any more.
      if (blue[i]->isBombing) continue;
      EXPECT_EQ(blue[i]->getParent(), GameScene::layerCandy) << i;
      EXPECT_EQ(blue[i]->getPosition(), home[i]) << i;
    }
    // Crushing: the clearer leaves and the specials fire one by one; nothing falls meanwhile.
    bool fell = false;
    ASSERT_TRUE(game->headless().stepUntil(
        [&] {
          // Sampled only while the effect runs: pieces may fall as soon as it ends, and that must
          // not count.
          if (Crush_KingSpecial::flag_startX) fell = fell || Candy::hasMoving();
          return !Crush_KingSpecial::flag_startX;
        },
        60 * 30));
    EXPECT_FALSE(fell);
    for (Candy* p : blue) EXPECT_TRUE(p->isBombing);
    // New pieces spawn on this level, so the cell may be empty or refilled; it just must not hold
    // the clearer.
    EXPECT_FALSE(pieceAt(40) && pieceAt(40)->spType == Candy::kKing);
    EXPECT_TRUE(runOutEffects(*game));
    game->runUntilSettled();
    EXPECT_TRUE(game->settled());
  }
}
