// The scenario runner: what it reports for steps that fail or do not parse,
// how references resolve, and that a run repeats exactly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/scenario/runner.h"
#include "platform/engine/log.h"

namespace rw::scenario {
namespace {

// Scripts go through runText, which plays them in a new Runner and returns the failure count, the
// report and the log. Many tests put several failing lines into one script, because the runner
// carries on after a failure and reports it by line number, counted from 1. The BadContent fixture
// adds a temporary content directory, so that scenes broken on purpose, or replacing the game's
// own, can be loaded.
HostOptions gameOptions() {
  HostOptions options;
  options.contentDir = RIDGEWAY_CONTENT_DIR;
  return options;
}

struct RunResult {
  int failed = 0;
  std::string output;
  std::vector<std::string> log;  // the run's log, as it stood when the script ended
};

RunResult runText(const std::string& text, HostOptions options = gameOptions()) {
  std::ostringstream out;
  Runner runner(std::move(options), out);
  int failed = runner.run(parseScript(text));
  // The log belongs to the host inside the runner, so its lines are copied here, while the runner
  // is still alive.
  return {failed, out.str(), runLog().lines()};
}

TEST(ScenarioRunner, CountsPassesAndFailsAndNamesTheLineOfEachFail) {
  RunResult r = runText(
      "start\n"
      "expect scene \"Profile\"\n"
      "expect scene \"Splash\"\n"
      "type NoSuchClass \"x\"\n"
      "bogus step\n"
      "expect text \"unterminated\n"
      "expect store int Once 1\n");
  EXPECT_EQ(r.failed, 4) << r.output;
  EXPECT_NE(r.output.find("2 passed, 4 failed"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("line 3"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("line 4"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("NoSuchClass"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("unknown step \"bogus\""), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("line 6"), std::string::npos) << r.output;
}

TEST(ScenarioRunner, StepsBeforeStartFailWithAHint) {
  RunResult r = runText("expect scene \"Profile\"\n");
  EXPECT_EQ(r.failed, 1);
  EXPECT_NE(r.output.find("use `start` first"), std::string::npos) << r.output;
}

TEST(ScenarioRunner, OnlySetUpStepsMayComeBeforeStart) {
  // Reading or writing the store and setting the seed need no running game; steps that pass time,
  // use the interface or touch scene objects do.
  const struct {
    const char* step;
    bool allowed;
  } cases[] = {
      {"store int Once 1", true},         {"seed 7", true},
      {"expect store int Once 1", true}, {"expect nostore Nothing", true},
      {"wait 1", false},                  {"frames 2", false},
      {"set /Logo.active false", false},  {"press \"Play\"", false},
      {"expect text \"Player1\"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    RunResult r = runText(std::string(c.step) + "\n");
    // What is compared is whether the hint appears, not whether the step passed: an allowed step
    // may still fail for a reason of its own.
    EXPECT_EQ(r.output.find("use `start` first") == std::string::npos, c.allowed) << r.output;
  }
  // Steps taken before start must also leave the game able to start normally.
  RunResult started = runText("store int Once 1\nseed 7\nstart\nexpect scene \"Profile\"\n");
  EXPECT_EQ(started.failed, 0) << started.output;
}

TEST(ScenarioRunner, ReferencesResolveThroughFieldsChildrenParentsAndComponents) {
  // The first three lines reach the same text by a component's field, by names, and by child index
  // counted from 0, where #1 is the second child. In the fourth, the two ".." climb from Text to
  // NameField and then to NameEntry, whose child is Prompt. A colon picks a component on the
  // object, and dots go on into its fields. For exists, a path that leads nowhere is an answer and
  // not an error.
  const char* cases[] = {
      "expect text ProfileInput.inputField \"Player1\"",
      "expect text /ProfileCanvas/NameEntry/NameField/Text \"Player1\"",
      "expect text /ProfileCanvas/NameEntry/#1/#0 \"Player1\"",
      "expect text /ProfileCanvas/NameEntry/NameField/Text/../../Prompt \"Enter your name\"",
      "expect value /ProfileCanvas/NameEntry/NameField:InputField.maxLength 16",
      "expect value /ProfileCanvas/NameEntry/Confirm:Button.onClick.operation \"ProfileName\"",
      "expect value /ProfileCanvas/NameEntry/Confirm:Button.enabled true",
      "expect active ProfileInput.welcomePanel false",
      "expect exists /ProfileCanvas/Nowhere false",
  };
  std::string script = "start\n";
  for (const char* c : cases) script += std::string(c) + "\n";
  RunResult r = runText(script);
  EXPECT_EQ(r.failed, 0) << r.output;
}

TEST(ScenarioRunner, AnUnresolvedReferenceSaysWhichPartIsMissing) {
  // The report must name NoPanel, the part where the path breaks off.
  RunResult r = runText("start\nexpect text /ProfileCanvas/NoPanel/Text \"x\"\n");
  EXPECT_EQ(r.failed, 1);
  EXPECT_NE(r.output.find("NoPanel"), std::string::npos) << r.output;
}

// Numbers too big for what a step does with them once aborted the run or
// went through undefined casts; each is now one failed line that says why.
TEST(ScenarioRunner, EachNumberAStepCannotUseIsAFailedLineWithItsReason) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The values fail in different ways: too large for the type, negative, or fractional where a
  // whole number is needed. For example, 3000000000 exceeds the 32-bit limit of 2147483647, and
  // 1e300 fits a double but not a float, whose largest value is about 3.4e38.
  const Case cases[] = {
      {"expect active Levelselection.levelButton[99999999999999999999]/#0 false", "is not an index"},
      {"expect active Levelselection.levelButton[0]/#99999999999999999999 false", "is not an index"},
      {"expect active Levelselection.levelButton[-1] false", "is not an index"},
      {"frames 1e10", "\"1e10\" is not a frame count"},
      {"frames 2.5", "\"2.5\" is not a frame count"},
      {"seed 1e20", "\"1e20\" is not a seed"},
      {"set Levelselection.levelNum 1e20", "is not a 32-bit integer"},
      {"set Levelselection.levelNum 1.5", "is not a 32-bit integer"},
      {"set MouseOrbitScript.distance 1e300", "is not a 32-bit float"},
      {"store int Coins 3000000000", "\"3000000000\" is not a 32-bit integer"},
      {"store float Volume 1e300", "\"1e300\" is not a 32-bit float"},
      {"wait 1e300", "\"1e300\" is not a number of seconds"},
      {"wait -1", "\"-1\" is not a number of seconds"},
      {"hold up 1e300", "\"1e300\" is not a number of seconds"},
      {"expect scene \"Nowhere\" within 1e300", "\"1e300\" is not a number of seconds"},
      {"autodrive within 1e300", "\"1e300\" is not a number of seconds"},
      {"drive throttle 1e300 steer 0", "must be a number from -1 to 1"},
  };
  std::string script = "start \"Main Menu\"\n";
  for (const Case& c : cases) script += std::string(c.line) + "\n";
  // This last line is the one expected pass. It proves that the game is still running in its scene
  // after all the refused numbers.
  script += "expect scene \"Main Menu\"\n";
  RunResult r = runText(script);
  const int count = static_cast<int>(std::size(cases));
  EXPECT_EQ(r.failed, count) << r.output;
  EXPECT_NE(r.output.find("1 passed, " + std::to_string(count) + " failed"), std::string::npos) << r.output;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].line);
    const std::string failedLine = "FAIL line " + std::to_string(i + 2) + ": " + cases[i].line + "\n     ";
    const size_t at = r.output.find(failedLine);
    // ASSERT leaves the test here, since the position is used in the arithmetic below.
    ASSERT_NE(at, std::string::npos) << r.output;
    // Cuts out just the reason of this failure, up to the end of its line. Several cases share the
    // same wording, so a search of the whole report could match another case's reason.
    const std::string message = r.output.substr(at + failedLine.size(), r.output.find('\n', at + failedLine.size()) - at - failedLine.size());
    EXPECT_NE(message.find(cases[i].message), std::string::npos) << message;
  }
}

// `type` once wrote straight into the field and skipped its length limit.
TEST(ScenarioRunner, TypeTakesTheKeyboardsWayAndKeepsTheFieldsLengthLimit) {
  RunResult r = runText(
      "start\n"
      "expect value /ProfileCanvas/NameEntry/NameField:InputField.maxLength 16\n"
      "clear /ProfileCanvas/NameEntry/NameField\n"
      "expect text /ProfileCanvas/NameEntry/NameField/Text \"\"\n"
      "type /ProfileCanvas/NameEntry/NameField \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"\n"
      "expect text /ProfileCanvas/NameEntry/NameField/Text \"ABCDEFGHIJKLMNOP\"\n"
      "expect store string ProfileName \"ABCDEFGHIJKLMNOP\"\n"
      "type /ProfileCanvas/NameEntry/NameField \"Q\"\n"
      "expect text /ProfileCanvas/NameEntry/NameField/Text \"ABCDEFGHIJKLMNOP\"\n"
      "set /ProfileCanvas/NameEntry.active false\n"
      "type /ProfileCanvas/NameEntry/NameField \"Q\"\n");
  EXPECT_EQ(r.failed, 1) << r.output;
  EXPECT_NE(r.output.find("FAIL line 11"), std::string::npos) << r.output;
  // Typing begins with a tap at the field's centre. With the panel hidden, that tap lands on
  // something else, and the message has to say so.
  EXPECT_NE(r.output.find("the tap at the centre of /ProfileCanvas/NameEntry/NameField is taken by"), std::string::npos)
      << r.output;
}

// A `call` on the hidden level selection once showed its loading panel and
// left it up for good: no player can reach a component whose object is inactive.
TEST(ScenarioRunner, ACallOnAComponentWhoseObjectIsInactiveIsRefused) {
  RunResult r = runText(
      "start \"Main Menu\"\n"
      "frames 1\n"
      "expect active /LevelSelection false\n"
      "call Levelselection.LoadLevel \"1\"\n"
      "expect active Levelselection.loading false\n"
      "set /LevelSelection.active true\n"
      "call Levelselection.levelSelect\n"
      "expect active Levelselection.levelSelectionPanel true\n");
  EXPECT_EQ(r.failed, 1) << r.output;
  EXPECT_NE(r.output.find("FAIL line 4: call Levelselection.LoadLevel \"1\"\n"
                          "     no active Levelselection in the loaded scenes (the one on /LevelSelection is inactive)"),
            std::string::npos)
      << r.output;
}

TEST(ScenarioRunner, TheSameScenarioGivesTheSameLogLineForLine) {
  std::ifstream in(std::filesystem::path(RIDGEWAY_SOURCE_DIR) / "tests/scenarios/boot/first_start.scn");
  std::stringstream text;
  text << in.rdbuf();
  // A file that can't be opened gives empty text, and two runs of an empty script would agree
  // without proving anything.
  ASSERT_FALSE(text.str().empty());
  RunResult first = runText(text.str());
  // This refers to the copy held in first, so the second run can't alter it.
  const std::vector<std::string>& firstLog = first.log;
  RunResult second = runText(text.str());
  const std::vector<std::string>& secondLog = second.log;
  EXPECT_EQ(first.failed, 0) << first.output;
  EXPECT_EQ(first.output, second.output);
  // Two empty logs would also be equal, so the comparison below means something only if lines were
  // written.
  EXPECT_FALSE(firstLog.empty());
  EXPECT_EQ(firstLog, secondLog);
}

// Content errors stop the start with the file, the object path and the fault.
class BadContent : public testing::Test {
 protected:
  void SetUp() override {
    // The prefix differs from the one in the content checker's tests, so the two fixtures don't
    // share a directory even within one process.
    dir_ = std::filesystem::temp_directory_path() / ("ridgeway-bad-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "scenes");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The file name stays the same, so each call replaces the previous scene and the directory holds
  // one scene at a time.
  void writeScene(const std::string& text) { std::ofstream(dir_ / "scenes" / "broken.json") << text; }
  // The temporary directory is the whole content here, not an overlay on the game's own as in the
  // last test.
  RunResult start() {
    HostOptions options;
    options.contentDir = dir_;
    return runText("start \"Broken\"\n", options);
  }
  std::filesystem::path dir_;
};

TEST_F(BadContent, EachFaultNamesTheFileTheObjectAndWhatIsWrong) {
  // The faults get further into loading as the list goes on: JSON cut short, an unknown component
  // type, a value of the wrong type, and a reference to an object that isn't there. The first can
  // name just the file, since no object has been read in full; the third sits on a child, so its
  // path must be /A/B.
  struct Case {
    const char* scene;
    std::vector<const char*> mentions;
  } cases[] = {
      {R"({ "scene": "Broken", "objects": [ { "name": "A", )", {"broken.json"}},
      {R"({ "scene": "Broken", "objects": [ { "name": "A", "components": [ { "type": "Warp" } ] } ] })",
       {"broken.json", "/A", "Warp"}},
      {R"({ "scene": "Broken", "objects": [ { "name": "A", "children": [ { "name": "B",
           "components": [ { "type": "Label", "fontSize": "big" } ] } ] } ] })",
       {"broken.json", "/A/B", "Label.fontSize"}},
      {R"({ "scene": "Broken", "objects": [ { "name": "A",
           "components": [ { "type": "InputField", "textLabel": "/Missing" } ] } ] })",
       {"broken.json", "/A", "InputField.textLabel", "/Missing"}},
  };
  for (const Case& c : cases) {
    writeScene(c.scene);
    RunResult r = start();
    // The script's single line is the start, so a scene that can't be loaded counts as one failed
    // step.
    EXPECT_EQ(r.failed, 1) << c.scene << "\n" << r.output;
    for (const char* m : c.mentions) EXPECT_NE(r.output.find(m), std::string::npos) << m << " in\n" << r.output;
  }
}

TEST_F(BadContent, AnOverlayReplacesScenesByNameAndFallsBackToTheGamesPrefabs) {
  // "broken.json" here is a good scene named "Splash" that uses a prefab of the game's own content.
  writeScene(R"({ "scene": "Splash", "objects": [ { "name": "StandIn" },
                   { "name": "Settings", "prefab": "settings_panel" } ] })");
  // The content step comes first, so the start that follows already sees the overlay. StandIn
  // exists only in the replacement, which proves that it won over the game's "Splash", while the
  // SettingsPanel component has to come from the game's prefab. The overlay has no "Profile", so
  // the second start must find that scene in the game's own content.
  RunResult r = runText("content \"" + dir_.string() + "\"\n"
                        "start \"Splash\"\n"
                        "expect exists /StandIn true\n"
                        "expect exists /Settings:SettingsPanel true\n"
                        "start \"Profile\"\n"
                        "expect scene \"Profile\"\n");
  EXPECT_EQ(r.failed, 0) << r.output;
}

}  // namespace
}  // namespace rw::scenario
