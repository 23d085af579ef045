#pragma once
// A seeded monkey: plays the game from boot as a careless player would, with
// random taps on what is on screen and anywhere, keys, key and pointer holds,
// drives and waits (never a `call`: only what a player can do), and watches
// for what must never happen: a loading panel that stays up, time stopped
// with no pause menu, memory that keeps growing. Sanitizer reports end the
// process on their own.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace rw::monkey {

struct MonkeyOptions {
  uint32_t seed = 1;
  int actions = 200;
  // Memory may grow this much between the first quarter of the run and its end.
  size_t allowedGrowthBytes = 64u << 20;
};

struct MonkeyReport {
  std::vector<std::string> faults;  // each with the action number and what happened
  int actions = 0;
  std::vector<std::string> scenesSeen;
  size_t heapAtQuarter = 0;
  size_t heapAtEnd = 0;
};

// Runs one seed; `trace` gets one line per action, to replay a fault.
MonkeyReport runMonkey(const MonkeyOptions& options, std::ostream& trace);

}  // namespace rw::monkey
