// The scenes that tools/ generates are committed: each generator must write
// the same bytes every run, and each committed scene must be what its
// generator writes now.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Runs each scene generator twice as a child process, writing into a temporary folder, and
// compares the results byte for byte. Each table row becomes one parameterised test, and the
// fixture gives it a folder that is removed afterwards. A run that fails or writes too little
// stops the test before any comparison; after that the two runs are compared with each other and
// with the committed scene. Rows that name a mesh folder go on to compare the meshes file by file.
extern char** environ;

namespace rw::testing {
namespace {

namespace fs = std::filesystem;

struct GeneratedScene {
  const char* generator;  // under tools/
  const char* scene;      // under content/scenes/
  size_t minimumBytes;    // well under the real size: catches a generator that writes next to nothing
  const char* meshes = nullptr;  // under content/: the folder of mesh files it writes too, if any
};

const GeneratedScene kGeneratedScenes[] = {
    {"make_main_menu.py", "main_menu.json", 50000},
    {"make_gameplay.py", "gameplay.json", 500000, "meshes/gameplay"},
    {"make_game_over.py", "game_over.json", 5000},
    {"make_free_mode.py", "free_mode.json", 100000},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GeneratedScene; without it a failure would print the row as raw bytes.
void PrintTo(const GeneratedScene& row, std::ostream* out) { *out << row.generator; }

// A file that cannot be opened reads as an empty string, so a missing committed scene shows up as
// a mismatch with the non-empty generated one.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs tools/`generator` into `out` (and its meshes into `meshes`, when it has
// any) with python3 from PATH and no shell; returns its exit status.
int runGenerator(const std::string& generator, const fs::path& out, const fs::path& meshes = {}) {
  // These strings need names of their own, since argv keeps pointers into them until the spawn.
  const std::string script = (fs::path(RIDGEWAY_SOURCE_DIR) / "tools" / generator).string();
  const std::string file = out.string();
  const std::string meshFolder = meshes.string();
  std::vector<char*> argv = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                             const_cast<char*>("--out"), const_cast<char*>(file.c_str())};
  if (!meshes.empty()) {
    argv.push_back(const_cast<char*>("--meshes"));
    argv.push_back(const_cast<char*>(meshFolder.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp returns its error number, so any non-zero value means that no child was started
  // and there is nothing to wait for.
  int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child killed by a signal has no exit status and counts as -1, which fails the caller's check
  // for 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GeneratedSceneContent : public ::testing::TestWithParam<GeneratedScene> {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the pattern must be writable and afterwards holds the
    // real folder name.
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
  const fs::path firstMeshes = row.meshes ? dir_ / "first-meshes" : fs::path();
  const fs::path secondMeshes = row.meshes ? dir_ / "second-meshes" : fs::path();
  ASSERT_EQ(runGenerator(row.generator, dir_ / "first.json", firstMeshes), 0) << row.generator << " failed";
  ASSERT_EQ(runGenerator(row.generator, dir_ / "second.json", secondMeshes), 0) << row.generator << " failed";
  std::string first = readBytes(dir_ / "first.json");
  ASSERT_GT(first.size(), row.minimumBytes);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both files, which can be hundreds
  // of kilobytes.
  EXPECT_TRUE(first == readBytes(dir_ / "second.json")) << "two runs of tools/" << row.generator << " differ";
  EXPECT_TRUE(first == readBytes(fs::path(RIDGEWAY_CONTENT_DIR) / "scenes" / row.scene))
      << "content/scenes/" << row.scene << " is not what tools/" << row.generator
      << " writes; run the generator and commit";
  if (!row.meshes) return;
  const fs::path committed = fs::path(RIDGEWAY_CONTENT_DIR) / row.meshes;
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(firstMeshes)) written.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes mismatches appear in the same order every run.
  std::sort(written.begin(), written.end());
  ASSERT_FALSE(written.empty()) << "tools/" << row.generator << " wrote no meshes";
  size_t committedCount = 0;
  // Each comparison adds 0 or 1. The count catches a stale mesh that the loop below cannot see:
  // with 12 written and 13 committed, all 12 could still match.
  for (const auto& entry : fs::directory_iterator(committed)) committedCount += entry.path().extension() == ".obj";
  EXPECT_EQ(committedCount, written.size()) << "content/" << row.meshes << " holds other meshes than tools/"
                                            << row.generator << " writes; run the generator and commit";
  for (const std::string& name : written) {
    const std::string mesh = readBytes(firstMeshes / name);
    EXPECT_TRUE(mesh == readBytes(secondMeshes / name)) << "two runs of tools/" << row.generator << " differ in " << name;
    EXPECT_TRUE(mesh == readBytes(committed / name))
        << "content/" << row.meshes << "/" << name << " is not what tools/" << row.generator
        << " writes; run the generator and commit";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGenerator, GeneratedSceneContent, ::testing::ValuesIn(kGeneratedScenes),
                         [](const ::testing::TestParamInfo<GeneratedScene>& info) {
                           // The scene's stem names the test, main_menu.json giving main_menu, so
                           // stems must be unique and use only letters, digits and underscores.
                           return fs::path(info.param.scene).stem().string();
                         });

}  // namespace
}  // namespace rw::testing
