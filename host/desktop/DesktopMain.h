// The desktop program: a window, or a headless run on the virtual clock.
#pragma once

int runDesktop(int argc, char** argv);
