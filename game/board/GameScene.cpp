// GameScene statics and their level-start reset.
#include "game/board/GameScene.h"

#include "game/board/Candy.h"

// ===== statics =====
int GameScene::GAME_CHARPTER = 1;
int GameScene::GAME_LEVEL = 1;
int GameScene::STATE_OF_GAME = 0;
int GameScene::stepCount = 0;
int GameScene::fallflag = 0;
Candy *GameScene::candyStart = nullptr;
Candy *GameScene::candyEnd = nullptr;

Cube *GameScene::array_cube[9][9] = {};
Candy *GameScene::array_candy[9][9] = {};
ox::Node *GameScene::array_barrier[9][9] = {};
ox::Node *GameScene::array_bottom[9][9] = {};

std::vector<Cube *> GameScene::list_Cube;
std::vector<Candy *> GameScene::list_Candy;
std::vector<ox::Vec2> GameScene::list_row_col;
std::vector<Cube *> GameScene::list_Cube_Row0, GameScene::list_Cube_Row1,
    GameScene::list_Cube_Row2, GameScene::list_Cube_Row3,
    GameScene::list_Cube_Row4, GameScene::list_Cube_Row5,
    GameScene::list_Cube_Row6, GameScene::list_Cube_Row7,
    GameScene::list_Cube_Row8;
Cube *GameScene::list_TopCube[9] = {};

std::vector<int> GameScene::list_brick1, GameScene::list_brick2;
std::vector<int> GameScene::list_lock1, GameScene::list_lock2;
std::vector<int> GameScene::list_ice1, GameScene::list_ice2;
std::vector<int> GameScene::list_cream1, GameScene::list_cream2,
    GameScene::list_cream3, GameScene::list_cream4, GameScene::list_cream5;
std::vector<int> GameScene::list_virus, GameScene::list_virus_shooter;
std::vector<int> GameScene::list_cat1, GameScene::list_cat2;
std::vector<int> GameScene::list_wx1, GameScene::list_wx2;

ox::Vec2 GameScene::P_Zero;

ox::Layer *GameScene::layerBottom = nullptr;
ox::Layer *GameScene::layerCandy = nullptr;
ox::Layer *GameScene::layerBarrier = nullptr;
ox::Layer *GameScene::layerStick = nullptr;
ox::Layer *GameScene::layerAnimation = nullptr;
ox::Layer *GameScene::layerAnimation_2 = nullptr;
ox::Layer *GameScene::layerPaused = nullptr;
std::vector<ox::Node *> GameScene::listOfRunningNodes;
ox::Node *GameScene::progTimer = nullptr;
ox::Node *GameScene::btn_paused = nullptr;
ox::Vec2 GameScene::p_paused;

DialogPaused *GameScene::dialogPaused = nullptr;
DialogTarget *GameScene::dialogTarget = nullptr;
DialogSuccess *GameScene::dialogSuccess = nullptr;
DialogFail *GameScene::dialogFail = nullptr;
DialogGuide *GameScene::dialogGuide = nullptr;
DialogRate *GameScene::dialogRate = nullptr;
DialogVideo *GameScene::dialogVideo = nullptr;
// ===== end of statics =====

void GameScene::resetStaticsForLevel() {
  STATE_OF_GAME = 0;
  stepCount = 0;
  candyStart = nullptr;
  candyEnd = nullptr;
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      array_cube[c][r] = nullptr;
      array_candy[c][r] = nullptr;
      array_barrier[c][r] = nullptr;
      array_bottom[c][r] = nullptr;
    }
    list_TopCube[c] = nullptr;
  }
  list_Cube.clear();
  list_Candy.clear();
  for (auto *l : {&list_Cube_Row0, &list_Cube_Row1, &list_Cube_Row2,
                  &list_Cube_Row3, &list_Cube_Row4, &list_Cube_Row5,
                  &list_Cube_Row6, &list_Cube_Row7, &list_Cube_Row8})
    l->clear();
  for (auto *l :
       {&list_brick1, &list_brick2, &list_lock1, &list_lock2, &list_ice1,
        &list_ice2, &list_cream1, &list_cream2, &list_cream3, &list_cream4,
        &list_cream5, &list_virus, &list_virus_shooter, &list_cat1, &list_cat2,
        &list_wx1, &list_wx2})
    l->clear();
  list_row_col.clear();
  for (int k = 0; k < 81; ++k)
    list_row_col.push_back(ox::Vec2(float(k % 9), float(8 - k / 9)));
  P_Zero = ox::Vec2();
  dialogPaused = nullptr;
  dialogTarget = nullptr;
  dialogSuccess = nullptr;
  dialogFail = nullptr;
  dialogGuide = nullptr;
  dialogRate = nullptr;
  dialogVideo = nullptr;
  Candy::count_sound = 0;
}
