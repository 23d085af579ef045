#pragma once
// The log of a test that runs code below the game host (the store, the audio
// device) without a game: an empty engine of its own provides a fresh log,
// which the code's log lines reach while the TestLog lives. One at a time,
// like the engine.

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace rw::testing {

class TestLog {
 public:
  TestLog() { engine_.provide<Log>(&log_); }
  const std::vector<std::string>& lines() const { return log_.lines(); }

 private:
  Log log_;
  Engine engine_{Engine::Config{}};
};

// Forgets every line of the running log so far.
inline void restartLog() { runLog() = Log(); }

}  // namespace rw::testing
