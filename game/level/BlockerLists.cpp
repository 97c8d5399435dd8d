// The blocker list table, and the GameScene lists it names. They are defined here rather than with
// the other GameScene statics so that the reader's text side and its checker link without the game.
#include "game/level/BlockerLists.h"

#include "game/board/GameScene.h"

// Holds the storage for GameScene's blocker lists and a table that ties each list to its name and
// a description. Code that has only a name can search the table and reach the matching vector
// through the stored pointer, without a branch for each blocker. The vectors are static, so they
// keep their contents from one level to the next until something clears them.
std::vector<int> GameScene::list_brick1, GameScene::list_brick2;
std::vector<int> GameScene::list_lock1, GameScene::list_lock2;
std::vector<int> GameScene::list_ice1, GameScene::list_ice2;
std::vector<int> GameScene::list_cream1, GameScene::list_cream2, GameScene::list_cream3,
    GameScene::list_cream4, GameScene::list_cream5;
std::vector<int> GameScene::list_virus, GameScene::list_virus_shooter;
std::vector<int> GameScene::list_cat1, GameScene::list_cat2;
std::vector<int> GameScene::list_wx1, GameScene::list_wx2;

// A new list needs its definition above, an entry here and a matching kBlockerListCount; more
// entries than the count do not compile. The digit in a name is not always the number of layers:
// as described here, list_ice1 is the two-layer ice and list_ice2 the one-layer ice, the reverse
// of the bricks.
const BlockerList kBlockerLists[kBlockerListCount] = {
    {"list_brick1", &GameScene::list_brick1, "one-layer bricks under the piece (Brick1)"},
    {"list_brick2", &GameScene::list_brick2, "two-layer bricks under the piece (Brick2)"},
    {"list_lock1", &GameScene::list_lock1, "single locks on the piece (Lock)"},
    {"list_lock2", &GameScene::list_lock2, "double locks on the piece (LockX)"},
    {"list_ice1", &GameScene::list_ice1, "two-layer ice over the piece (Ice_Shang)"},
    {"list_ice2", &GameScene::list_ice2, "one-layer ice over the piece (Ice_Xia)"},
    {"list_cream1", &GameScene::list_cream1, "one-layer creams in place of the piece (Cream1)"},
    {"list_cream2", &GameScene::list_cream2, "two-layer creams (Cream2)"},
    {"list_cream3", &GameScene::list_cream3, "three-layer creams (Cream3)"},
    {"list_cream4", &GameScene::list_cream4, "four-layer creams (Cream4)"},
    {"list_cream5", &GameScene::list_cream5, "five-layer creams (Cream5)"},
    {"list_virus", &GameScene::list_virus, "viruses in place of the piece (Virus)"},
    {"list_virus_shooter", &GameScene::list_virus_shooter, "virus shooters (VirusShooter)"},
    {"list_cat1", &GameScene::list_cat1, "small jumping creatures (Moveable2)"},
    {"list_cat2", &GameScene::list_cat2, "big jumping creatures that split (Moveable1)"},
    {"list_wx1", &GameScene::list_wx1, "one-layer coil pieces (Candy::makeWX)"},
    {"list_wx2", &GameScene::list_wx2, "two-layer coil pieces (Candy::makeWX_X)"},
};
