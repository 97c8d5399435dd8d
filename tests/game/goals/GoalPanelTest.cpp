// The goal panel: its icon points, the kinds it shows, the pulse and the count down, the check
// mark of a goal met, two goals met at once, the five-kinds panel, and a crushed piece's flight.
#include <gtest/gtest.h>

#include "engine/media/ClippingNode.h"
#include "engine/media/Label.h"
#include "game/board/Candy.h"
#include "game/board/Tools.h"
#include "game/goals/LabelTarget.h"
#include "tests/game/goals/GoalsTestSupport.h"
#include "tests/game/turn/TurnTestSupport.h"

namespace goaltest {
namespace {

// Plays fixture levels and checks the goal panel against the counters it shows. Most steps set the
// Flag::num_usr counters by hand, raise flag_update_target and run one frame, in which the panel
// takes up the change; the last test crushes real pieces by touch instead. levelPanel searches the
// direct children of the background layer and skips panels that are not in the level, giving null
// if none is found. The points test needs no level, as getPoints is static.
LabelTarget* levelPanel(GameScene* g) {
  for (ox::Node* n : g->getBackgroundLayer()->getChildren())
    if (auto* p = dynamic_cast<LabelTarget*>(n); p && p->isInLevel()) return p;
  return nullptr;
}

TEST(GoalPanelPoints, SpreadOneToFourIconsAndNoneForMore) {
  const ox::Size size(200, 100);
  struct Case {
    int count;
    bool inLevel;
    std::vector<float> xs;
  } cases[] = {
      {0, true, {}},
      {1, true, {100}},
      {2, true, {70, 130}},
      {2, false, {73, 127}},
      {3, true, {40, 100, 160}},
      {3, false, {46, 100, 154}},
      {4, true, {23.5f, 74.5f, 125.5f, 176.5f}},
      {4, false, {28, 76, 124, 172}},
      {5, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << (c.inLevel ? " in the level" : " in the dialog"));
    // The points are centred on half the width. In the level the spacing is 60 for two or three
    // icons and 51 for four, so the first of four stands at 100 - 1.5 * 51 = 23.5. The dialog uses
    // 54 and 48. Zero and five give an empty list.
    std::vector<ox::Vec2> p = LabelTarget::getPoints(c.count, size, c.inLevel);
    ASSERT_EQ(p.size(), c.xs.size());
    for (size_t i = 0; i < p.size(); ++i) {
      EXPECT_NEAR(p[i].x, c.xs[i], 1e-3);
      // In the dialog the icons stand higher, their counts under them.
      EXPECT_NEAR(p[i].y, c.inLevel ? 60 : 70, 1e-3);
    }
  }
}

class GoalPanelTest : public GoalsTest {};

TEST_F(GoalPanelTest, ThreeKindsShowTheirTargetsAndSetWhereFlightsGo) {
  play(kChapter, 1);
  LabelTarget* panel = levelPanel(scene());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getNumTarget(), 3);
  // The index is the place among the kinds shown, not the kind's number: colour 1 is no goal here,
  // so colour 2 comes second.
  EXPECT_EQ(panel->getIndex(LabelTarget::kCandy2), 1);
  ASSERT_NE(panel->countLabel(LabelTarget::kCandy0), nullptr);
  EXPECT_EQ(panel->countLabel(LabelTarget::kCandy0)->getString(), "5");
  EXPECT_EQ(panel->countLabel(LabelTarget::kCandy2)->getString(), "4");
  EXPECT_EQ(panel->countLabel(LabelTarget::kKing)->getString(), "2");
  EXPECT_EQ(panel->countLabel(LabelTarget::kCandy1), nullptr);
  EXPECT_TRUE(Candy::isTarget_Candy0 && Candy::isTarget_Candy2);
  EXPECT_FALSE(Candy::isTarget_Candy1 || Candy::isTarget_Candy3);
  // The flight targets lie on the panel, left to right, in world space.
  ox::Rect box = panel->getBoundingBox();
  for (ox::Vec2 p : {Flag::p_Target_candy0, Flag::p_Target_candy2}) {
    EXPECT_GT(p.x, box.origin.x);
    EXPECT_LT(p.x, box.origin.x + box.size.width);
    EXPECT_GT(p.y, box.origin.y);
    EXPECT_LT(p.y, box.origin.y + box.size.height);
  }
  EXPECT_LT(Flag::p_Target_candy0.x, Flag::p_Target_candy2.x);
  EXPECT_EQ(Candy::getTargetPos(2), Flag::p_Target_candy2);
  EXPECT_EQ(Candy::getTargetPos(4), Flag::p_Target_candy0) << "other colours use colour 0's";
}

TEST_F(GoalPanelTest, CountsDownAndTicksAGoalMetExactlyAtItsTarget) {
  play(kChapter, 1);
  LabelTarget* panel = levelPanel(scene());
  ox::Label* label = panel->countLabel(LabelTarget::kCandy0);
  ASSERT_NE(label, nullptr);
  // The label shows what is left: a target of 5 less 4 gives 1.
  Flag::num_usr_candy0 = 4;
  Flag::flag_update_target = true;
  h().step(1);
  EXPECT_EQ(label->getString(), "1");
  EXPECT_GT(label->getNumberOfRunningActions(), 0u) << "a changed count pulses";
  // The panel lowers the flag once it has taken up the change, so each later change has to raise
  // it again.
  EXPECT_FALSE(Flag::flag_update_target);
  EXPECT_FALSE(panel->isCompleted(LabelTarget::kCandy0));

  h().step(30);
  Flag::Flag_En_Check_Crush = Flag::kCrushIdle;
  Flag::num_usr_candy0 = 5;
  Flag::flag_update_target = true;
  h().step(1);
  EXPECT_FALSE(label->isVisible());
  EXPECT_TRUE(panel->isCompleted(LabelTarget::kCandy0));
  EXPECT_TRUE(Candy::isBingo_Candy0);
  EXPECT_FALSE(Candy::isBingo_Candy2);
  // The check mark is wiped in from the left in 0.3 s.
  auto* clip = static_cast<ox::ClippingNode*>(label->getParent()->getChildByName("bingo.png"));
  ASSERT_NE(clip->getStencil(), nullptr);
  // The stencil starts left of the mark and ends at 0, where it uncovers the whole of it.
  const float start = clip->getStencil()->getPositionX();
  EXPECT_LT(start, 0);
  h().step(20);
  EXPECT_NEAR(clip->getStencil()->getPositionX(), 0, 1e-3);
  // A later piece of that colour still counts, but the goal is ticked once only.
  Flag::num_usr_candy0 = 9;
  Flag::flag_update_target = true;
  h().step(1);
  int marks = 0;
  // Each child of that name adds 1, so a goal ticked a second time would give 2.
  for (ox::Node* n : label->getParent()->getChildren()) marks += n->getName() == "bingo.png";
  EXPECT_EQ(marks, 1);
}

TEST_F(GoalPanelTest, TwoGoalsMetByOneCrushTickBothAndTheSettledBoardWins) {
  play(kChapter, 1);
  LabelTarget* panel = levelPanel(scene());
  // With the score met as well, colour 2 is the one goal left to hold back the win.
  Flag::num_usr_score = Flag::num_target_score;
  Flag::num_usr_king = 2;
  Flag::num_usr_candy0 = 5;
  Flag::flag_update_target = true;
  h().step(1);
  EXPECT_TRUE(panel->isCompleted(LabelTarget::kCandy0));
  EXPECT_TRUE(panel->isCompleted(LabelTarget::kKing));
  EXPECT_FALSE(panel->isCompleted(LabelTarget::kCandy2));
  // Colour 2 is still open: the settled board plays on.
  ASSERT_TRUE(waitFor([&] { return scene()->lastGameState != 0; }));
  // The wait ends when the state leaves 0, its value before the board check; 1 means play goes on
  // and 3, below, that the level is won.
  EXPECT_EQ(scene()->lastGameState, 1);
  Flag::num_usr_candy2 = 4;
  Flag::flag_update_target = true;
  // The moves left go through the move bonus before the win.
  ASSERT_TRUE(waitFor([&] { return scene()->pendingEnd != Flag::kEndNone; }, 3600));
  EXPECT_EQ(scene()->lastGameState, 3);
}

TEST_F(GoalPanelTest, FiveKindsShowNoIconButAreStillChecked) {
  play(kChapter, 2);
  LabelTarget* panel = levelPanel(scene());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getNumTarget(), 5);
  for (int k = 0; k < LabelTarget::kKinds; ++k) EXPECT_EQ(panel->countLabel(k), nullptr) << k;
  EXPECT_FALSE(Candy::isTarget_Candy0);
  Flag::num_usr_score = Flag::num_target_score;
  Flag::num_usr_candy0 = Flag::num_usr_candy1 = Flag::num_usr_candy2 = 1;
  Flag::num_usr_candy3 = 1;
  // The checker is called directly and reads the counters, so it needs neither a frame nor icons
  // on the panel.
  EXPECT_EQ(Tools::Checker_GameState(), 1) << "the colour-special goal is open";
  Flag::num_usr_king = 1;
  EXPECT_EQ(Tools::Checker_GameState(), 3);
}

TEST_F(GoalPanelTest, ACrushedGoalPieceCountsWhenItsFlightArrives) {
  // Colour 0 at 38, 39 and 31 above 40: swapping 31 down to 40 lines up 38-39-40.
  BoardLayout board =
      turntest::layout({{38, "0"}, {39, "0"}, {31, "0"}, {72, "4"}, {73, "4"}, {65, "4"}}, 0);
  // A row has nine cells, so 31 + 9 = 40 is the cell below. In the same way 65 lies above 74, one
  // swap from lining up 72, 73 and 74.
  play(kChapter, 1, &board);
  const int before = Flag::num_usr_candy0;
  const ox::Vec2 from = GameScene::getCube(31)->getPosition();
  h().touchDown(from);
  h().step(1);
  // The drag goes down by 0.6 of Flag::Len, and a frame runs after each touch event so that it is
  // handled before the next.
  h().touchMove(from - ox::Vec2(0, 0.6f * Flag::Len));
  h().step(1);
  h().touchUp(from - ox::Vec2(0, 0.6f * Flag::Len));
  ASSERT_TRUE(waitFor([] { return GameScene::layerAnimation_2->getChildrenCount() >= 4; }, 60));
  EXPECT_EQ(Flag::num_usr_candy0, before) << "a flying piece has not arrived yet";
  // At least three, not exactly three, because pieces falling in may line up and add more of
  // colour 0.
  ASSERT_TRUE(waitFor([&] { return Flag::num_usr_candy0 >= before + 3; }, 120));
  h().step(1);
  EXPECT_EQ(levelPanel(scene())->countLabel(LabelTarget::kCandy0)->getString(),
            std::to_string(5 - Flag::num_usr_candy0));
}

}  // namespace
}  // namespace goaltest
