// Orchardale for the Linux desktop.
#include "host/desktop/DesktopMain.h"

int main(int argc, char** argv) {
  return runDesktop(argc, argv);
}
