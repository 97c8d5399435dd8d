// GameScene: creation, the level-start reset, the ten layers and the level start itself, step by
// step: head-up display, centring, cells, frame, walls, fill, blockers, the possible-move rebuild,
// timer bombs, gift specials, score goal, column and top-cell lists, portals, fruit exits and the
// cells that produce no pieces.
//
// Sections: creation; layers and listeners; level start; head-up display; board; after the fill;
// leaving an unplayable level.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/Label.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteFrameCache.h"
#include "game/board/Candy.h"
#include "game/board/Cube.h"
#include "game/board/GameScene.h"
#include "game/scenes/HelloWorld.h"
#include "game/scenes/LevelNotice.h"
#include "game/board/Tools.h"
#include "game/dialogs/DialogGift.h"
#include "game/dialogs/DialogGuide.h"
#include "game/goals/HudLabels.h"
#include "game/level/DataLevel.h"
#include "game/level/LevelChecker.h"
#include "game/level/Tools_ReadWrite.h"
#include "game/shell/ADUtil.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/Flag.h"
#include "game/turn/GameSwap.h"
#include "game/turn/MoveBonus.h"

namespace {

constexpr int kBackgrounds = 12;
constexpr int kScorePerPiece = 200;
constexpr int kTutorialScore = 1000;
constexpr int kSoundSpecialMade = 2;

// Drawing orders of the ten layers.
enum LayerZ {
  kZBackground = 1,
  kZCube = 2,
  kZBorder = 3,
  kZBottom = 5,
  kZCandy = 7,
  kZBarrier = 8,
  kZStick = 10,
  kZAnimation = 12,
  kZAnimation2 = 13,
  kZPaused = 20
};

ox::Layer* addLayer(ox::Node* parent, int z) {
  ox::Layer* l = ox::Layer::create();
  parent->addChild(l, z);
  return l;
}

ox::Label* makeNumber(ox::Node* parent, const char* font, int value, ox::Vec2 position,
                      float scale) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  ox::Label* l = ox::Label::createWithBMFont(font, buf, ox::TextHAlignment::CENTER);
  l->setAnchorPoint({0.5f, 0.5f});
  l->setPosition(position);
  l->setScale(scale);
  parent->addChild(l);
  return l;
}

}  // namespace

// --- creation

ox::Scene* GameScene::createScene() {
  ox::Scene* scene = ox::Scene::create();
  if (GameScene* layer = create()) scene->addChild(layer);
  return scene;
}

GameScene* GameScene::create() {
  auto* g = new GameScene();
  if (!g->init()) {
    delete g;
    return nullptr;
  }
  return ox::autoreleased(g);
}

GameScene::GameScene() {
  Flag::resetForLevel();
  resetStaticsForLevel();
  resetTurnForLevel();
}

void GameScene::onExit() {
  ox::Layer::onExit();
  AppDelegate::applyPendingSize();
}

GameScene::~GameScene() {
  // While this scene's layers are still the level's, no other level has started: the board
  // tables and lists are this level's, and go with it.
  // The dialog statics too: only this level's flow sets them, and the next level's start clears
  // them.
  if (layerCandy && layerCandy->getParent() == this) releaseLevelPointers();
  // The layer statics must not outlive the scene that owns the layers.
  for (ox::Layer** l : {&layerBottom, &layerCandy, &layerBarrier, &layerStick, &layerAnimation,
                        &layerAnimation_2, &layerPaused})
    if (*l && (*l)->getParent() == this) *l = nullptr;
  for (ox::Node** n : {&progTimer, &btn_paused})
    if (*n && (*n)->getParent() == layerBackground) *n = nullptr;
  for (ox::Sprite** n : {&GameSwap::sp_star0, &GameSwap::sp_star1, &GameSwap::sp_star2})
    if (*n && (*n)->getParent() == layerBackground) *n = nullptr;
}

// --- layers and listeners

bool GameScene::init() {
  if (!ox::Layer::init()) return false;
  auto* events = ox::Director::getInstance()->getEventDispatcher();
  auto* keys = ox::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](ox::KeyCode k, ox::Event* e) { onKeyReleased(k, e); };
  events->addEventListenerWithSceneGraphPriority(keys, this);
  auto* touches = ox::EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  touches->onTouchBegan = [this](ox::Touch* t, ox::Event* e) { return onTouchBegan(t, e); };
  touches->onTouchMoved = [this](ox::Touch* t, ox::Event* e) { onTouchMoved(t, e); };
  touches->onTouchEnded = [this](ox::Touch* t, ox::Event* e) { onTouchEnded(t, e); };
  // A touch the system takes away ends as a lift does, so the next one can swap.
  touches->onTouchCancelled = [this](ox::Touch* t, ox::Event* e) { onTouchEnded(t, e); };
  events->addEventListenerWithSceneGraphPriority(touches, this);

  layerBackground = addLayer(this, kZBackground);
  layerCube = addLayer(this, kZCube);
  layerBorder = addLayer(this, kZBorder);
  layerBottom = addLayer(this, kZBottom);
  layerCandy = addLayer(this, kZCandy);
  layerBarrier = addLayer(this, kZBarrier);
  layerStick = addLayer(this, kZStick);
  layerAnimation = addLayer(this, kZAnimation);
  layerAnimation_2 = addLayer(this, kZAnimation2);
  layerPaused = addLayer(this, kZPaused);
  return true;
}

void GameScene::onEnter() {
  ox::Layer::onEnter();
  if (built) return;
  built = true;
  if (!buildLevel()) return;
  startPlay();
}

// --- level start

bool GameScene::buildLevel() {
  const int level = GAME_LEVEL;
  refusedWhy.clear();
  if (onLevelStart) onLevelStart(GAME_CHARPTER, level);
  // Each attempt draws from the clock's second alone, whatever the process played before, so the
  // same second and the same input give the same board (replays).
  srand48(ox::clock().seconds());
  std::string problem;
  if (!LevelChecker::checkGameLevel(GAME_CHARPTER, level, &problem)) {
    backToMenu("the level file does not pass the checker", problem);
    return false;
  }
  // The sheets a level draws from: the preload scene's (loading them again does nothing).
  for (const std::string& sheet : HelloWorld::sheetFiles())
    ox::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);

  ADUtil::level_start(GAME_CHARPTER, level);
  makeSwapController();
  Tools_ReadWrite::getData_Target(level);
  if (Flag::num_target_fruit0 > 0 || Flag::num_target_fruit1 > 0) Flag::be_fruit_type = true;
  makeHud();
  if (!centreBoard()) {
    backToMenu("the level shows no cell");
    return false;
  }
  makeCubes();
  makeAutoBorder_Out90();
  makeAutoBorder_In90();
  makeAutoBorder_Heng();
  P_Zero = array_cube[0][0]->getPosition() - ox::Vec2(Flag::Len / 2, Flag::Len / 2);
  // The walls stand before the fill looks for a possible move: a wall can take a move away.
  makeWalls();
  if (!makeFirstFill()) {
    backToMenu("no fill offers a move");
    return false;
  }
  makeTimerBombs();
  makeGiftSpecials();
  makeScoreGoal();
  makeGoalPanelContents();
  makeLevelTimer();
  if (!dialogGuide) dialogGuide = DialogGuide::make(layerAnimation);
  makeColumnLists();
  makeTopCubes();
  makePortals();
  makeFruitExits();
  makeDistop();
  return true;
}

void GameScene::startPlay() {
  makeGoalDialog();
  Flag::flag_update_magic = true;
  if (Flag::flag_en_music) Flag::playMusic(1);
  scheduleUpdate();
  schedule([this](float dt) { update_sec(dt); }, 0.001f, "update_sec");
}

// --- head-up display

void GameScene::makeHud() {
  const float W = Flag::WIN_W, H = Flag::WIN_H;
  char name[32];
  std::snprintf(name, sizeof name, "scene%d.jpg",
                std::clamp(GAME_CHARPTER - 1, 0, kBackgrounds - 1));
  if (ox::Sprite* bg = Tools::makeSprite(layerBackground, name, {W / 2, H / 2}, true))
    bg->setScaleY(Flag::scaleY);

  ox::Sprite* title =
      Tools::makeSprite(layerBackground, "title_game.png", {W / 2, H}, true, ox::Vec2(0.5f, 1.0f));
  titleHeight = title ? title->getContentSize().height : 0;
  const float T = titleHeight;
  if (title)
    Tools::makeSprite(title, Flag::flag_mode_move ? "title_moves.png" : "title_time.png",
                      Tools::POS(title, 0.129f, 0.88f), true);

  goalPanel = Tools::makeSprite(layerBackground, "panel_target.png", {W / 2, H - 0.45f * T}, true);
  makeLabels(T);
  makePauseButton({425.0f / 480.0f * W, H - 0.3f * T});

  // Star bar: fills from the left; the three stars at 0.3, 0.6 and 0.9 of it.
  ox::Vec2 barPos(0.231f * W, H - 0.875f * T);
  hudBottom = barPos.y;
  if (ox::Sprite* bar = ox::Sprite::create("prog_move.png")) {
    auto* timer = ox::ProgressTimer::create(bar);
    timer->setType(ox::ProgressTimer::Type::BAR);
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setAnchorPoint({0, 0.5f});
    timer->setPosition(barPos);
    timer->setPercentage(0);
    layerBackground->addChild(timer);
    progTimer = timer;
    const float barWidth = bar->getContentSize().width;
    hudBottom = std::min(hudBottom, barPos.y - bar->getContentSize().height / 2);
    float scoreLeft = barPos.x + barWidth;
    const float marks[3] = {0.3f, 0.6f, 0.9f};
    ox::Sprite** stars[3] = {&GameSwap::sp_star0, &GameSwap::sp_star1, &GameSwap::sp_star2};
    for (int i = 0; i < 3; ++i) {
      *stars[i] = Tools::makeSprite(layerBackground, "prog_star.png",
                                    barPos + ox::Vec2(marks[i] * barWidth, 0), true);
      if (ox::Sprite* star = *stars[i]) {
        const ox::Size s = star->getContentSize();
        hudBottom = std::min(hudBottom, barPos.y - s.height / 2);
        scoreLeft = std::max(scoreLeft, star->getPositionX() + s.width / 2);
      }
    }
    placeScore(scoreLeft);
  }
  makeBoosterPanel();
  // The board sits midway between the title bar and the booster panel.
  const float panelHeight = magicPanel ? magicPanel->getContentSize().height : 0;
  panelTop = float(panelBottom) + panelHeight;
  boardHeightRatio = ((H - T) + panelTop) / 2 / H;
}

// The score grows to the right from just past the star bar, so that no star covers a digit
// however long the score gets.
void GameScene::placeScore(float left) {
  constexpr float kGap = 2;
  for (ox::Node* child : layerBackground->getChildren()) {
    auto* score = dynamic_cast<LabelScore*>(child);
    if (!score || !score->getLabel()) continue;
    score->getLabel()->setAnchorPoint({0, 0.5f});
    score->setPositionX(left + kGap);
    const float h = score->getLabel()->getContentSize().height * score->getScale();
    hudBottom = std::min(hudBottom, score->getPositionY() - h / 2);
  }
}

// The booster panel at the bottom: a button per booster, its count on a badge ("dot1" to
// "dot3") and, in the badge's place while none is left, its plus sign.
void GameScene::makeBoosterPanel() {
  static const char* const kButtons[3] = {"magic01_hammer.png", "magic02_bomb.png",
                                          "magic03_same.png"};
  const float W = Flag::WIN_W;
  panelBottom = int(0.12f * W);
  ox::Sprite* panel = Tools::makeSprite(layerBackground, "magic_panel.png",
                                        {W / 2, float(panelBottom)}, true, ox::Vec2(0.5f, 0));
  magicPanel = panel;
  if (!panel) return;
  panel->setName("magic_panel.png");
  const float panelHeight = panel->getContentSize().height;
  if (ox::Sprite* glow =
          Tools::makeSprite(panel, "prog_star.png", Tools::POS(panel, 0.5f, 1), true))
    glow->setVisible(false);
  const float badgeScale = Flag::beSmallPhone ? Flag::scaleY : 1.0f;
  const float xs[3] = {0.22f, 0.5f, 0.78f};
  for (int i = 0; i < 3; ++i) {
    ox::Vec2 p = Tools::POS(panel, xs[i], 0.5f);
    addMagicButton(panel, p, kButtons[i]);
    const std::string dot = "dot" + std::to_string(i + 1);
    ox::Vec2 badgePos = p + ox::Vec2(0.09f * W, 0.25f * panelHeight);
    if (ox::Sprite* badge = Tools::makeSprite(panel, "magic_frame_num.png", badgePos, true)) {
      badge->setName(dot);
      badge->setScale(badgeScale);
      magicCountLabels[i] = makeNumber(badge, "fnt/fnt_win_lv.fnt", DataLevel::getMagicNum(i),
                                       Tools::POS(badge, 0.5f, 0.55f), 0.5f);
    }
    addPlusButton(panel, badgePos, i + 1, badgeScale);
  }
}

// --- board

bool GameScene::centreBoard() {
  visibleCells = Tools::getVisibleList(Tools_ReadWrite::getData_Invisible(GAME_LEVEL));
  if (visibleCells.empty()) return false;
  int c0 = getMinRow(visibleCells), c1 = getMaxRow(visibleCells);
  int r0 = getMinCol(visibleCells), r1 = getMaxCol(visibleCells);
  fitBoard(r1 - r0 + 1);
  fitBoardWidth(c1 - c0 + 1);
  Flag::vec_delta +=
      ox::Vec2((4 - (c0 + c1) / 2.0f) * Flag::Len, (4 - (r0 + r1) / 2.0f) * Flag::Len);
  return true;
}

// On screens shorter than the layout was drawn for, the cells shrink until the used rows fit
// between the star bar and the booster panel around the board's centre; where they fit already
// (480 x 800 and taller screens) nothing changes.
void GameScene::fitBoard(int rows) {
  if (rows <= 0 || !magicPanel) return;
  const float centre = boardHeightRatio * Flag::WIN_H;
  const float room = 2 * std::min(hudBottom - centre, centre - panelTop);
  if (room > 0 && rows * Flag::Len > room) Flag::Len = room / float(rows);
}

// A board of nine columns would run from edge to edge of the 480-unit width with its frame off
// the screen: the cells shrink until the used columns and the frame round them fit inside it.
void GameScene::fitBoardWidth(int columns) {
  if (columns <= 0) return;
  const float room = Flag::WIN_W - 2 * kBoardSideMargin;
  if (columns * Flag::Len > room) Flag::Len = room / float(columns);
}

void GameScene::makeCubes() {
  const ox::Vec2 B = ox::Vec2(Flag::WIN_W / 2, boardHeightRatio * Flag::WIN_H) + Flag::vec_delta;
  std::array<Cube*, 81> cells{};
  for (int k = 0; k < 81; ++k) {
    int column = k % 9, row = 8 - k / 9;
    ox::Vec2 p = B + ox::Vec2((column - 4) * Flag::Len, (row - 4) * Flag::Len);
    Cube* c = Cube::make(layerCube, p, k % 2 == 0);
    c->column = column;
    c->row = row;
    c->retain();
    list_Cube.push_back(c);
    array_cube[column][row] = c;
    cells[size_t(k)] = c;
  }
  // One 0.01 s timer ticks every cell's booming countdown in cell order. A tick touches only its
  // own cell, so this counts exactly as a timer per cell would, at a fraction of the cost.
  if (layerCube)
    layerCube->schedule(
        [cells](float) {
          if (decltype(Cube::isBooming)::holders() == 0) return;  // no cell counts down
          for (Cube* c : cells) c->tickBooming();
        },
        Cube::kBoomingTick, "booming");
  for (Cube* c : list_Cube)
    if (!Tools::hasElement(visibleCells, c->getCubeIndex())) c->setVisible(false);
}

bool GameScene::makeFirstFill() {
  fillMap();
  setBarrier_all();
  // Tutorial boards come from fixed tables: filling again gives the same board.
  const bool fixedBoard = GAME_CHARPTER == 1 && GAME_LEVEL >= 1 && GAME_LEVEL <= 4;
  const int limit = fixedBoard ? 1 : kMaxRebuilds;
  fillCount = 1;
  while (!hasPossibleMove()) {
    if (fillCount >= limit) return false;
    clearForRefill();
    fillMap();
    ++fillCount;
  }
  return true;
}

// --- after the fill

void GameScene::makeTimerBombs() {
  for (ox::Vec2 t : Tools_ReadWrite::getData_Timer(GAME_LEVEL)) {
    Cube* c = getCube(int(t.x));
    Candy* p = c ? array_candy[c->column][c->row] : nullptr;
    if (p) p->setToTimerBomb(int(t.y));
  }
}

void GameScene::makeGiftSpecials() {
  for (Candy* p : list_Candy) {
    if (DialogGift::type_num <= 0) break;
    if (p->isLocked || p->isWenxiang || p->spType != Candy::kNormal ||
        p->color != DialogGift::type_color)
      continue;
    --DialogGift::type_num;
    p->spType = DialogGift::type_gift + 1;
    if (p->spType == Candy::kKing) p->color = Candy::kNoColour;  // a colour clearer has no colour
    p->res = Candy::getRes(p->color, p->spType);
    p->setSpriteFrame(p->res);
    Cube::Animation_hecheng(p->getPosition());
    Flag::playSound(kSoundSpecialMade);
  }
}

void GameScene::makeScoreGoal() {
  // A level file that names its score goal keeps it (the designer set it from the scores players
  // reach, so that the stars mean something); a file that gives 0 gets one from the board.
  if (Flag::num_target_score > 0) return;
  Flag::num_target_score = GAME_CHARPTER == 1 && GAME_LEVEL >= 1 && GAME_LEVEL <= 10
                               ? kTutorialScore
                               : kScorePerPiece * int(list_Candy.size());
}

void GameScene::makeWalls() {
  for (int k : Tools_ReadWrite::getData_Stick(GAME_LEVEL, 2))
    if (Cube* c = getCube(k)) c->setBorder(Cube::kWallBelow);
  for (int k : Tools_ReadWrite::getData_Stick(GAME_LEVEL, 1))
    if (Cube* c = getCube(k)) c->setBorder(Cube::kWallRight);
}

void GameScene::makeColumnLists() {
  std::vector<Cube*>* lists[9] = {&list_Cube_Row0, &list_Cube_Row1, &list_Cube_Row2,
                                  &list_Cube_Row3, &list_Cube_Row4, &list_Cube_Row5,
                                  &list_Cube_Row6, &list_Cube_Row7, &list_Cube_Row8};
  for (int x = 0; x < 9; ++x) *lists[x] = getCubeListByRow(x, true);
}

void GameScene::makeTopCubes() {
  for (int x = 0; x < 9; ++x) {
    std::vector<Cube*> column = getCubeListByRow(x, true);
    if (column.empty()) continue;
    list_TopCube[x] = column.front();
    column.front()->isTopCube = true;
  }
}

void GameScene::makePortals() {
  for (ox::Vec2 d : Tools_ReadWrite::getData_Door(GAME_LEVEL)) {
    Cube* from = getCube(int(d.x));
    Cube* to = getCube(int(d.y));
    if (!from || !to) continue;
    // Pieces only fall: a portal out at the entry's row or above would take them round for ever
    // (up, down the column and in again). The board plays without it.
    if (to->row >= from->row) {
      ox::log("level %d-%d: the portal from cell %d to cell %d does not lead down; it is left out",
              GAME_CHARPTER, GAME_LEVEL, int(d.x), int(d.y));
      continue;
    }
    from->doorFrom = d.x;
    from->doorTo = d.y;
    from->setDoor(0);
    to->setDoor(1);
  }
}

void GameScene::makeFruitExits() {
  for (int k : Flag::list_fruit_points) {
    Cube* c = getCube(k);
    if (!Cube::isExist(c)) continue;
    c->isFruitExit = true;
    ox::Sprite* arrow = Tools::makeSprite(layerAnimation, "arrow.png",
                                          c->getPosition() - ox::Vec2(0, 0.6f * Flag::Len), false,
                                          ox::Vec2(0.5f, 1.0f));
    if (!arrow) continue;
    arrow->setName(kExitArrowName);
    arrow->setScale(Flag::beSmallPhone ? Flag::scaleY : 1.0f);
    fitAboveBoosters(arrow);
    scaleArrow(arrow);
  }
}

// An exit arrow under the bottom row never reaches over the booster panel, even at the low end of
// its bob: it shrinks into the room left (to half its size), then rises into the cell's edge.
void GameScene::fitAboveBoosters(ox::Node* arrow) {
  const float bob = 0.1f * Flag::Len;
  const float top = arrow->getPositionY();
  const float h = arrow->getContentSize().height;
  if (h <= 0) return;
  const float room = top - bob - panelTop;
  const float scale = arrow->getScale();
  if (h * scale <= room) return;
  const float fitted = std::max(0.5f * scale, room / h);
  arrow->setScale(fitted);
  if (h * fitted > room) arrow->setPositionY(panelTop + bob + h * fitted);
}

void GameScene::makeDistop() {
  for (int k : Tools_ReadWrite::getData_Distop(GAME_LEVEL)) {
    Cube* c = getCube(k);
    if (Cube::isExist(c)) c->isSpawning = false;
  }
  setTopStraightFlag();
}

// --- leaving an unplayable level

void GameScene::backToMenu(const std::string& why, const std::string& detail) {
  refusedWhy = detail.empty() ? why : detail;
  ox::log("level %d-%d (data%d/data%d.txt): %s; back to the menu", GAME_CHARPTER, GAME_LEVEL,
          GAME_CHARPTER, GAME_LEVEL, refusedWhy.c_str());
  ox::Director::getInstance()->replaceScene(
      LevelNotice::createScene(GAME_CHARPTER, GAME_LEVEL, why));
}
