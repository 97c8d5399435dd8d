// The level scene's layout from 9:21 to 3:4 screens: the board never covers the star bar, its
// stars, the score or the booster panel; the score grows to the right of the third star; and
// the 480 x 800 layout keeps its full-size cells.
#include <algorithm>

#include "engine/media/Label.h"
#include "game/board/Cube.h"
#include "game/goals/HudLabels.h"
#include "game/turn/GameSwap.h"
#include "tests/game/turn/MagicTestSupport.h"

using namespace magictest;

namespace {

// The world rectangle of a node's content.
ox::Rect worldBox(const ox::Node* n) {
  const ox::Size s = n->getContentSize();
  const ox::Vec2 a = n->convertToWorldSpace({0, 0}),
                 b = n->convertToWorldSpace({s.width, s.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

ox::Label* scoreLabel() {
  for (ox::Node* n : GameScene::btn_paused->getParent()->getChildren())
    if (auto* s = dynamic_cast<LabelScore*>(n)) return s->getLabel();
  return nullptr;
}

}  // namespace

TEST_F(MagicTest, FromNineByTwentyOneToThreeByFourTheBoardCoversNoDisplay) {
  const struct {
    int w, h;
  } screens[] = {{1080, 2520}, {1080, 2340}, {1080, 1920}, {1200, 1920}, {480, 800},
                 {720, 1008},  {500, 670},   {768, 1024},  {1536, 2048}};
  for (const auto& s : screens) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    play(3, nullptr, s.w, s.h);
    float top = 0, bottom = Flag::WIN_H;
    for (Cube* c : GameScene::list_Cube) {
      top = std::max(top, c->getPositionY() + Flag::Len / 2);
      bottom = std::min(bottom, c->getPositionY() - Flag::Len / 2);
    }
    float hud = GameScene::progTimer ? worldBox(GameScene::progTimer).minY() : Flag::WIN_H;
    float starsRight = 0;
    for (ox::Sprite* star : {GameSwap::sp_star0, GameSwap::sp_star1, GameSwap::sp_star2}) {
      ASSERT_NE(star, nullptr);
      hud = std::min(hud, worldBox(star).minY());
      starsRight = std::max(starsRight, worldBox(star).maxX());
    }
    ox::Label* score = scoreLabel();
    ASSERT_NE(score, nullptr);
    Flag::num_usr_score = 738000;
    Flag::flag_update_score = true;
    h().step(1);
    hud = std::min(hud, worldBox(score).minY());
    EXPECT_LE(top, hud + 0.01f) << "the star bar, its stars and the score stay clear";
    EXPECT_GE(bottom, worldBox(panel()).maxY() - 0.01f) << "the booster panel stays clear";
    EXPECT_GE(worldBox(score).minX(), starsRight) << "no star covers a digit";
    EXPECT_LE(worldBox(score).maxX(), Flag::WIN_W);
    // The board's frame (4 units outside the cells) stays inside the screen's width.
    float left = Flag::WIN_W, right = 0;
    for (Cube* c : GameScene::list_Cube) {
      if (!Cube::isExist(c)) continue;
      left = std::min(left, c->getPositionX() - Flag::Len / 2);
      right = std::max(right, c->getPositionX() + Flag::Len / 2);
    }
    EXPECT_GE(left - 4, 0.0f) << "the frame's left side is on the screen";
    EXPECT_LE(right + 4, Flag::WIN_W) << "the frame's right side is on the screen";
    if (s.w == 480 && s.h == 800) {
      // As drawn, but for the nine columns that leave room for the frame.
      EXPECT_FLOAT_EQ(Flag::Len, (Flag::WIN_W - 2 * GameScene::kBoardSideMargin) / 9) << "as drawn";
    }
  }
}
