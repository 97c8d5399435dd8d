// The game tests' main: the game's scenes hooked in once, as every program does, then the tests.
#include <gtest/gtest.h>

#include "game/shell/AppDelegate.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  AppDelegate::useGameScenes();
  return RUN_ALL_TESTS();
}
