// What the game command says to a player or a content author, run as they
// run it: the real binary, its exit code and what it prints.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 unless the command ended normally, and no test here expects that value.
struct Ran {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// A folder of its own per test, as HOME, so nothing reaches the real user's folders.
class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs this writable string, and the folder's real
    // name is known only after the call.
    std::string pattern = (fs::temp_directory_path() / "ridgeway-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // Gives the owner full access to the folder again, because removing its entries needs that.
    // With an error code passed, a failed clean-up does not throw and hide the test's own result.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path file(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game is started. Any folder within `name` must already exist.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // Runs the game with `args` (our own quoted words, no player input).
  Ran run(const std::string& args, const std::string& env = "") {
    const fs::path out = dir_ / "output.txt";
    // The XDG variables are emptied so that the tester's own settings cannot lead the game away
    // from the temporary HOME; `env` comes after them and can override them. Paths stand in single
    // quotes, so they must not contain one. The order of the redirections matters: standard error
    // joins the file only because standard output already goes there.
    const std::string command = "cd '" + std::string(RIDGEWAY_SOURCE_DIR) + "' && env HOME='" + dir_.string() +
                                "' XDG_DATA_HOME= XDG_CACHE_HOME= " + env + " '" + RIDGEWAY_BINARY + "' " + args +
                                " > '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    Ran r;
    // std::system returns a wait status and not the exit code itself, so it has to be unpacked.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    return r;
  }
  fs::path dir_;
};

TEST_F(CommandLine, VersionPrintsTheVersion) {
  Ran r = run("--version");
  EXPECT_EQ(r.exitCode, 0);
  // "ridgeway MAJOR.MINOR.PATCH" and nothing else.
  ASSERT_TRUE(r.output.starts_with("ridgeway ") && r.output.ends_with("\n")) << r.output;
  // Cuts the 9 characters of the name and its space from the front and the newline from the end:
  // "ridgeway 1.2.3\n" has 15 characters, so 5 are taken from position 9, giving "1.2.3".
  const std::string version = r.output.substr(9, r.output.size() - 10);
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  // Only digits and dots may appear, so a suffix such as "-dev" fails here.
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

TEST_F(CommandLine, ScenarioFilesThatCannotBeOpenedSayWhyWithTheProgramsName) {
  // The folder has a scenario file's extension, so its name alone does not give it away.
  const fs::path folder = dir_ / "a-folder.scn";
  fs::create_directory(folder);
  struct Case {
    std::string file;
    std::string why;
  };
  const Case cases[] = {
      {(dir_ / "missing.scn").string(), "there is no such file"},
      {folder.string(), "it is a folder, not a scenario file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Ran r = run("--headless --script '" + c.file + "'");
    // Code 2 means the run could not start; a scenario that was read but failed gives 1, as the
    // tests of scenarios without steps or checks expect.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("ridgeway: cannot open the scenario " + c.file + ": " + c.why), std::string::npos)
        << r.output;
  }
}

TEST_F(CommandLine, AnUnreadableScenarioSaysSo) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  // The text is a valid scenario, so the permissions are the only thing in the way.
  const fs::path locked = file("locked.scn", "start\nexpect scene \"Profile\"\n");
  fs::permissions(locked, fs::perms::none);
  Ran r = run("--headless --script '" + locked.string() + "'");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("ridgeway: cannot open the scenario " + locked.string() + ": Permission denied"),
            std::string::npos)
      << r.output;
}

TEST_F(CommandLine, AScenarioWithoutStepsOrWithoutAnyCheckFails) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // The first two cases give the same message because comments and blank lines are not steps. The
  // third has steps but checks nothing, which must count as a failure and not as a pass.
  const Case cases[] = {
      {"empty.scn", "", "FAIL the scenario has no steps"},
      {"comments.scn", "# only a comment\n\n", "FAIL the scenario has no steps"},
      {"no-check.scn", "start\nframes 2\n", "FAIL the scenario ran no check (no `expect` step)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ran r = run("--headless --quiet --script '" + file(c.name, c.text).string() + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0 passed, 1 failed"), std::string::npos) << r.output;
  }
}

TEST_F(CommandLine, ALogFileThatCannotBeOpenedIsAnErrorAtTheStart) {
  const fs::path scenario = file("ok.scn", "start\nexpect scene \"Profile\"\n");
  // The log's parent folder is never created, so opening the file fails for any user, root
  // included.
  const std::string log = (dir_ / "no-such-folder" / "game.log").string();
  Ran r = run("--headless --script '" + scenario.string() + "' --log '" + log + "'");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("ridgeway: cannot write the log to " + log + " (No such file or directory)"),
            std::string::npos)
      << r.output;
  // The closing totals contain "passed", so finding the word would mean that the scenario was
  // played after all.
  EXPECT_EQ(r.output.find("passed"), std::string::npos) << "nothing ran: " << r.output;
}

TEST_F(CommandLine, TheLogGoesToItsFileAndToStandardErrorOnlyWithVerbose) {
  const fs::path scenario = file("ok.scn", "start \"Main Menu\"\nexpect scene \"Main Menu\"\n");
  const fs::path log = dir_ / "game.log";
  Ran quiet = run("--headless --script '" + scenario.string() + "' --log '" + log.string() + "'");
  EXPECT_EQ(quiet.exitCode, 0) << quiet.output;
  // Compares the whole output, both streams together, so a single log line on standard error would
  // fail the test.
  EXPECT_EQ(quiet.output, "1 passed, 0 failed\n");
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("scene: \"Main Menu\" is showing"), std::string::npos) << text.str();

  // No log file is named this time, so the line has to come through standard error, which run()
  // captures too.
  Ran verbose = run("--headless --verbose --script '" + scenario.string() + "'");
  EXPECT_NE(verbose.output.find("scene: \"Main Menu\" is showing"), std::string::npos) << verbose.output;
}

// A progress folder that cannot be written: told once, plainly, and never
// also "progress is kept in ...", under --script and --headless alike.
TEST_F(CommandLine, AnUnwritableProgressFileSaysOnceThatProgressWillNotBeSaved) {
  fs::create_directory(dir_ / "blocked");
  // A plain file stands where the store's folder should be, so nothing can be created beneath it,
  // not even by root. That avoids the skip that a test based on permissions needs.
  file("blocked/not-a-folder", "");
  const std::string store = (dir_ / "blocked" / "not-a-folder" / "progress.db").string();
  // The value must read back within the same run: progress still works in memory and the exit code
  // stays 0, although nothing can be saved.
  const fs::path scenario = file("writes.scn", "start\nstore int TotalEarning 5\nexpect store int TotalEarning 5\n");
  const std::string runs[] = {"--headless --script '" + scenario.string() + "' --store '" + store + "'",
                              "--headless --store '" + store + "'"};
  for (const std::string& args : runs) {
    SCOPED_TRACE(args);
    Ran r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string notice = "ridgeway: Progress will not be saved in this session";
    const size_t at = r.output.find(notice);
    EXPECT_NE(at, std::string::npos) << r.output;
    // Searches on from just past the first notice. If there was none, `at` + 1 wraps round to 0
    // and the search starts over and finds nothing, so only the check above fails.
    EXPECT_EQ(r.output.find(notice, at + 1), std::string::npos) << "said twice: " << r.output;
    EXPECT_EQ(r.output.find("progress is kept in"), std::string::npos) << r.output;
  }
}

TEST_F(CommandLine, HeadlessWithoutAStorePlaysOnAFreshOneAndLeavesThePlayersSaveAlone) {
  Ran r = run("--headless");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("ridgeway: headless run with fixed 1/60 s frames; on a fresh, empty progress store"),
            std::string::npos)
      << r.output;
  // With XDG_DATA_HOME empty the data folder falls back to .local/share under HOME, which is the
  // test's own folder here, so a player's save made by mistake would show up at this path.
  EXPECT_FALSE(fs::exists(dir_ / ".local" / "share" / "Ridgeway" / "Ridgeway" / "progress.db"));
  EXPECT_NE(run("--help").output.find("never the player's own"), std::string::npos);
}

// Without a display the demo runs; what stops it is named, and OpenGL only when it is to blame.
TEST_F(CommandLine, TheDemoBlamesTheRealCause) {
  fs::create_directory(dir_ / "content");
  file("plain-file", "");
  struct Case {
    std::string args;
    std::string says;
  };
  // The first case asks for a folder beneath a plain file, which cannot be made. The second points
  // at a content folder that exists but is empty.
  const Case cases[] = {
      {"--demo-dir '" + (dir_ / "plain-file" / "shots").string() + "'",
       "ridgeway: the demo's screenshots cannot be saved in " + (dir_ / "plain-file" / "shots").string()},
      {"--content '" + (dir_ / "content").string() + "'", "is missing, so the game's content is incomplete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // SDL's offscreen driver needs no display, so the run can get as far as the cause under test.
    Ran r = run(c.args, "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("OpenGL"), std::string::npos) << r.output;
  }
}

// The README's scenario example, run as the README shows it, does what it says.
TEST_F(CommandLine, TheReadmesScenarioExamplePasses) {
  std::ifstream readme(fs::path(RIDGEWAY_SOURCE_DIR) / "README.md");
  std::stringstream text;
  text << readme.rdbuf();
  const std::string all = text.str();
  const size_t section = all.find("## Scenarios");
  ASSERT_NE(section, std::string::npos);
  // Takes the first code block after the heading. Its opening fence must end the line, with no
  // language name after it, or this search would pass it by.
  const size_t open = all.find("```\n", section);
  ASSERT_NE(open, std::string::npos);
  const size_t close = all.find("```", open + 4);
  // The fence and its newline are 4 characters, left out of both start and length: with `open` at
  // 100 and `close` at 160, 56 characters are taken from position 104.
  const std::string example = all.substr(open + 4, close - open - 4);
  // Stops here if the block is not a scenario with a check, for instance after the README was
  // rearranged, before the game is run on the wrong text.
  ASSERT_NE(example.find("expect"), std::string::npos) << example;
  Ran r = run("--headless --quiet --script '" + file("readme.scn", example).string() + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The number of passes is left open, so the example can gain or lose checks without a change
  // here.
  EXPECT_NE(r.output.find(" passed, 0 failed"), std::string::npos) << r.output;
}

}  // namespace
