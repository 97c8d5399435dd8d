// Every test program that plays through the play driver checks the board after each turn: a
// board that breaks a rule of BoardCheck fails the running test with the cell and what is wrong.
#include <gtest/gtest.h>

#include "game/turn/PlayDriver.h"

namespace {

class BoardCheckInTests : public ::testing::Environment {
 public:
  void SetUp() override {
    previous_ = PlayDriver::onBoardFault;
    PlayDriver::onBoardFault = [](const std::string& report) { ADD_FAILURE() << report; };
  }
  void TearDown() override { PlayDriver::onBoardFault = previous_; }

 private:
  void (*previous_)(const std::string&) = nullptr;
};

[[maybe_unused]] const ::testing::Environment* const kBoardCheck =
    ::testing::AddGlobalTestEnvironment(new BoardCheckInTests);

}  // namespace
