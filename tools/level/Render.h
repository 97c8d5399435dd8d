// The level kit's pictures: one level's board as the game builds and draws it (headless), and a
// contact sheet of a chapter's boards with their numbers.
#pragma once

#include <iosfwd>
#include <string>

namespace levelkit {

struct RenderRequest {
  std::string file;               // the level file
  std::string out;                // the PNG to write
  int width = 480, height = 800;  // the screen in pixels
  std::string assetsDir;          // the generated assets
  long seed = 0;                  // the first fill's seed
};

// Draws the level's screen as play begins: board with its frame, blockers, walls, portals, exits
// and timer bombs, the goals and the moves above. Returns 0; 1 after the file's problems
// ("FILE:LINE: ...") when the level is not valid; 2 after a message when it cannot be drawn.
int renderLevel(const RenderRequest& r, std::ostream& err);

// A contact sheet of every dataL.txt in dir (a chapter's folder), eight boards a row, each with
// its number. Returns 0, 1 when some level is not valid (its place says so), 2 when nothing can
// be drawn.
int renderSheet(const std::string& dir, const std::string& out, const std::string& assetsDir,
                std::ostream& err);

}  // namespace levelkit
