// The scenes that tools/ generates are committed: each generator must write
// the same bytes every run, and each committed scene must be what its
// generator writes now.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace rw::testing {
namespace {

namespace fs = std::filesystem;

struct GeneratedScene {
  const char* generator;  // under tools/
  const char* scene;      // under content/scenes/
  size_t minimumBytes;    // well under the real size: catches a generator that writes next to nothing
};

const GeneratedScene kGeneratedScenes[] = {
    {"make_main_menu.py", "main_menu.json", 50000},
    {"make_gameplay.py", "gameplay.json", 500000},
    {"make_game_over.py", "game_over.json", 5000},
    {"make_free_mode.py", "free_mode.json", 100000},
};

void PrintTo(const GeneratedScene& row, std::ostream* out) { *out << row.generator; }

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs tools/`generator` into `out` (python3 from PATH, no shell); returns its exit status.
int runGenerator(const std::string& generator, const fs::path& out) {
  const std::string script = (fs::path(RIDGEWAY_SOURCE_DIR) / "tools" / generator).string();
  const std::string file = out.string();
  std::vector<char*> argv = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                             const_cast<char*>("--out"), const_cast<char*>(file.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GeneratedSceneContent : public ::testing::TestWithParam<GeneratedScene> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ridgeway-scene-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_P(GeneratedSceneContent, TheGeneratorWritesTheSameBytesEveryRunAndTheCommittedScene) {
  const GeneratedScene& row = GetParam();
  ASSERT_EQ(runGenerator(row.generator, dir_ / "first.json"), 0) << row.generator << " failed";
  ASSERT_EQ(runGenerator(row.generator, dir_ / "second.json"), 0) << row.generator << " failed";
  std::string first = readBytes(dir_ / "first.json");
  ASSERT_GT(first.size(), row.minimumBytes);
  EXPECT_TRUE(first == readBytes(dir_ / "second.json")) << "two runs of tools/" << row.generator << " differ";
  EXPECT_TRUE(first == readBytes(fs::path(RIDGEWAY_CONTENT_DIR) / "scenes" / row.scene))
      << "content/scenes/" << row.scene << " is not what tools/" << row.generator
      << " writes; run the generator and commit";
}

INSTANTIATE_TEST_SUITE_P(EveryGenerator, GeneratedSceneContent, ::testing::ValuesIn(kGeneratedScenes),
                         [](const ::testing::TestParamInfo<GeneratedScene>& info) {
                           return fs::path(info.param.scene).stem().string();
                         });

}  // namespace
}  // namespace rw::testing
