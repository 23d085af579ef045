// A few seeds of the monkey (tools/monkey.sh runs many): from boot through
// the screens with random player input, nothing a player must never meet.

#include "tests/monkey/monkey.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rw::monkey {
namespace {

class MonkeySeed : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MonkeySeed, PlaysWithoutAStuckLoadingPanelStoppedTimeOrGrowingMemory) {
  MonkeyOptions options;
  options.seed = GetParam();
  options.actions = 150;
  std::ostringstream trace;
  const MonkeyReport report = runMonkey(options, trace);
  EXPECT_EQ(report.actions, options.actions);
  EXPECT_TRUE(report.faults.empty()) << report.faults.front() << "\n" << trace.str();
  EXPECT_GE(report.scenesSeen.size(), 2u) << "the monkey left the first screen\n" << trace.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeed, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace rw::monkey
