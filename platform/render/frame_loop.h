#pragma once
// The played game's frame loop. On the desktop it is a plain loop that runs
// frame after frame, each told the real seconds since the one before, and
// returns when a frame says the game is over. A browser must get control back
// after each frame: there runFrames() hands the loop to the page, which runs
// one frame per animation frame, and returns at once (web_frame_loop.cpp);
// when the game is over the loop and all it holds are released and the page
// is told.

#include <functional>

namespace rw::render {

// One frame that took `realSeconds` of wall time; false once the game is over (before drawing any more).
using FrameStep = std::function<bool(double realSeconds)>;

// True when the loop has ended here; false when the page runs it from now on.
bool runFrames(FrameStep step);

}  // namespace rw::render
