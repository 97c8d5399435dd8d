// The browser back end of the drawing surface: the CPU rasterizer draws each frame into memory
// and the page copies it into its canvas; the page's pointer, wheel, key and visibility events
// become engine input and life-cycle calls. The frame loop runs on the browser's animation
// frames at the director's interval.
#pragma once

#include "engine/app/View.h"

namespace ox {

class Application;

// Installs the surface factory: the application's launch then makes a surface the size of the
// page's canvas (in pixels, as the page laid it out).
void installWebCanvasFactory();
// Starts the frame loop; returns at once (the browser calls back every animation frame).
void runWebLoop(Application& app);

// What the page hands in (the page's script calls these exported functions).
extern "C" {
// Pointer phases: 0 down, 1 move, 2 up, 3 cancel; canvas pixels from the top-left corner. Only
// the first finger down plays; the page filters the others out.
void orch_web_pointer(int phase, float x, float y);
// Wheel notches, positive up, at a canvas point.
void orch_web_wheel(float x, float y, float notches);
// A key: DOM key name code as the page maps it (engine KeyCode values), down or up.
void orch_web_key(int keyCode, int down);
// The page went out of sight (1) or came back (0).
void orch_web_visibility(int hidden);
// Frames the director has run.
double orch_web_frames();
}

}  // namespace ox
