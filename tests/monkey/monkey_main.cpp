// ridgeway_monkey: runs many monkey seeds (tools/monkey.sh) and prints each
// fault with its seed; a seed's action trace is kept when it found one.
//   ridgeway_monkey FIRST_SEED COUNT ACTIONS [TRACE_FOLDER]
// With RIDGEWAY_MONKEY_TRACE set, every seed's actions are printed too.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/monkey/monkey.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: ridgeway_monkey FIRST_SEED COUNT ACTIONS [TRACE_FOLDER]\n";
    return 2;
  }
  const auto first = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const auto count = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const int actions = std::atoi(argv[3]);
  const std::string traces = argc > 4 ? argv[4] : "";
  int faulty = 0;
  for (uint32_t seed = first; seed < first + count; ++seed) {
    rw::monkey::MonkeyOptions options;
    options.seed = seed;
    options.actions = actions;
    std::ostringstream trace;
    const rw::monkey::MonkeyReport report = rw::monkey::runMonkey(options, trace);
    std::cout << "monkey: seed " << seed << ": " << report.actions << " actions, " << report.scenesSeen.size()
              << " scenes (";
    for (size_t i = 0; i < report.scenesSeen.size(); ++i) std::cout << (i ? " " : "") << report.scenesSeen[i];
    std::cout << "), heap " << (report.heapAtQuarter >> 20) << " -> " << (report.heapAtEnd >> 20) << " MB, "
              << (report.faults.empty() ? "clean" : std::to_string(report.faults.size()) + " fault(s)") << "\n";
    for (const auto& f : report.faults) std::cout << "  " << f << "\n";
    if (std::getenv("RIDGEWAY_MONKEY_TRACE")) std::cout << trace.str();
    if (!report.faults.empty()) {
      ++faulty;
      if (!traces.empty()) std::ofstream(traces + "/seed-" + std::to_string(seed) + ".txt") << trace.str();
    }
  }
  return faulty == 0 ? 0 : 1;
}
