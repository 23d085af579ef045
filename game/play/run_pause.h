#pragma once
// Pausing a level run from outside the game's own buttons (the window losing
// the focus): the run's pause operation is called through the reflection
// registry, exactly as its pause button would call it, unless the run is
// paused already. The table says which component, operation and "paused"
// flag a run has, so the window host never names them.

#include <span>

namespace rw {

class Engine;

struct PausableRun {
  const char* component;    // e.g. "HudCameraScript"
  const char* operation;    // an operation without argument, e.g. "pauseFunction"
  const char* pausedField;  // a bool setting that is true while paused, e.g. "isPause"
};

// The level runs of this game.
std::span<const PausableRun> gamePausableRuns();

// Pauses each running, unpaused run found in the loaded scenes; returns how many it paused.
int pauseRunningLevels(Engine& engine, std::span<const PausableRun> runs = gamePausableRuns());

}  // namespace rw
