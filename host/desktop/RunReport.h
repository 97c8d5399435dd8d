// RunReport: what a headless run ended on (--report), for scripts and their tests: the running
// scene, and in a level its state, score, moves left, open dialog, where the cells lie in design
// units and the board.
#pragma once

#include <string>

// Lines "KEY VALUE", then the board (BoardText) after a line "board"; see the README.
std::string headlessRunReport();
