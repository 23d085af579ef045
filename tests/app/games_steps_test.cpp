// The games service's scenario steps: what they accept and refuse, which may
// come before start, and that a relaunch keeps what the last run saved.

#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/runner.h"

namespace rw::scenario {
namespace {

// A whole script runs in a new Runner on the game's content, and the tests look at its failure
// count and search its report for messages. The Runner ends with runText, so anything a check
// depends on, such as a saved value and the relaunch that must keep it, has to stand in the same
// script.
struct RunResult {
  int failed = 0;
  std::string output;
};

RunResult runText(const std::string& text) {
  HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  // Declared before the runner, so the stream outlives the object that prints to it.
  std::ostringstream out;
  Runner runner(std::move(options), out);
  int failed = runner.run(parseScript(text));
  return {failed, out.str()};
}

TEST(GamesSteps, WrongWordsAreRefusedWithTheStepsUsage) {
  // Some cases are badly formed and others are well formed but untrue: 150 is a valid score, yet a
  // new player has none, and achievement 1 exists but is still locked.
  const struct {
    const char* step;
    const char* message;
  } cases[] = {
      {"gamesapp maybe", "expected installed or missing, got \"maybe\""},
      {"gamesservice flaky", "expected ok or fail, got \"flaky\""},
      {"dialog perhaps", "expected yes or no, got \"perhaps\""},
      {"dialog yes", "no native dialog is open"},
      {"expect signedin maybe", "expected true or false"},
      {"expect leaderboard lots", "\"lots\" is not a score"},
      {"expect leaderboard 1.5", "\"1.5\" is not a score"},
      {"expect leaderboard 150", "the player has no score on \"Ridgeway Score\""},
      {"expect achievement 3 unlocked", "\"3\" is not an achievement number"},
      {"expect achievement 1 open", "expected unlocked or locked, got \"open\""},
      {"expect achievement 1 unlocked", "\"First Finish\" is locked"},
      {"relaunch now", "usage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    RunResult r = runText(std::string("start\n") + c.step + "\n");
    EXPECT_EQ(r.failed, 1) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST(GamesSteps, TheDevicesAndTheServicesStepsMayComeBeforeStart) {
  // Both settings must last through start, leaving the player signed out and without a score.
  RunResult r = runText("gamesapp missing\ngamesservice fail\nstart\nexpect signedin false\nexpect leaderboard none\n");
  EXPECT_EQ(r.failed, 0) << r.output;
  for (const char* step : {"dialog no", "relaunch", "expect signedin false"}) {
    SCOPED_TRACE(step);
    RunResult before = runText(std::string(step) + "\n");
    // The hint alone is checked here, not the failure count.
    EXPECT_NE(before.output.find("use `start` first"), std::string::npos) << before.output;
  }
}

TEST(GamesSteps, ARelaunchStartsAtTheFirstSceneWithWhatWasSaved) {
  // The script starts at "Main Menu", so arriving at "Profile" shows that relaunch goes to the
  // first scene and not back to the one that was open. The earnings are stored while the game
  // runs, the name before it starts, and both must survive.
  RunResult r = runText(
      "store int Once 1\nstore string ProfileName \"Grace\"\nstart \"Main Menu\"\n"
      "store int TotalEarning 450\nrelaunch\n"
      "expect scene \"Profile\"\nexpect store int TotalEarning 450\nexpect store string ProfileName \"Grace\"\n"
      "expect text /WelcomeCanvas/WelcomeBack/Name \"Grace\"\n");
  EXPECT_EQ(r.failed, 0) << r.output;
}

}  // namespace
}  // namespace rw::scenario
