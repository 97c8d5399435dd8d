// The browser back end of the drawing surface: WebGL 2 draws each frame on the page's canvas (the
// CPU rasterizer with a 2D context where the browser refuses WebGL 2); the page's pointer, wheel,
// key and visibility events become engine input and life-cycle calls. The frame loop runs on the
// browser's animation frames, paced by the desktop window's rules (FramePacer): at most one
// picture an animation frame, ticks owed only updated, and a frame that shows nothing new is
// neither drawn nor presented.
#pragma once

#include <cstdint>

#include "engine/app/View.h"

namespace ox {

class Application;

// Installs the surface factory: the application's launch then makes a surface the size of the
// page's canvas (its backing store in device pixels, as the page sized it); the game's frame
// keeps that size, and a canvas resized later shows it scaled to fit, centred, with black bars.
void installWebCanvasFactory();
// Frames shown on the canvas since start (a frame like the one before need not be).
uint64_t webPresents();
// Starts the frame loop; returns at once (the browser calls back every animation frame).
void runWebLoop(Application& app);

// What the page hands in (the page's script calls these exported functions).
extern "C" {
// Pointer phases: 0 down, 1 move, 2 up, 3 cancel; canvas pixels (of the backing store) from the
// top-left corner. Only the first finger down plays; the page filters the others out.
void orch_web_pointer(int phase, float x, float y);
// Wheel notches, positive up, at a canvas point.
void orch_web_wheel(float x, float y, float notches);
// A key: DOM key name code as the page maps it (engine KeyCode values), down or up.
void orch_web_key(int keyCode, int down);
// The page went out of sight (1) or came back (0).
void orch_web_visibility(int hidden);
// The canvas's backing store is now width x height device pixels: the page calls it right after
// it set canvas.width and canvas.height (a new device pixel ratio, a turn of the phone). The next
// animation frame draws the picture afresh at that size; pointer positions are read in it from
// then on.
void orch_web_canvas_size(int width, int height);
// Frames the director has run.
double orch_web_frames();
// 1 when the canvas is drawn with WebGL 2, 0 with the CPU rasterizer.
int orch_web_gpu();
// Comparing the two back ends (the measuring page): arm(1) makes the next frame WebGL draws
// (arm(2): the next frame, drawn whole) read the canvas back and draw the same frame with the CPU
// rasterizer; arm(0) then gives the comparison as JSON ({"width","height","meanDiff","maxDiff",
// "psnr","over16","shaded"}: mean and largest channel difference, the share of pixels more than
// 16 apart, and the part of the canvas that frame shaded), "" until it is made.
const char* orch_web_compare(int arm);
// The last comparison's pictures, RGBA rows from the top: 0 WebGL's canvas, 1 the CPU's.
const uint8_t* orch_web_compared(int which);
}

}  // namespace ox
