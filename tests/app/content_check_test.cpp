// The content checker: a scene that leaves a required setting of a game
// component unset is reported with its file, object path, component and key;
// a scene with every required setting set passes.

#include "app/content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rw {
namespace {

// Each test writes JSON files into a scratch content directory, has checkContent read that
// directory, and compares the number it returns and the report it prints with what the files
// deserve. SetUp makes the directory and TearDown deletes it, so the scenes of one test are gone
// before the next begins. Whatever a test needs must be written before it calls check(), and it
// may then change a file and call check() again to see the effect.
class ContentCheck : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of one another's files.
    dir_ = std::filesystem::temp_directory_path() / ("ridgeway-content-check-" + std::to_string(::getpid()));
    // Only scenes/ is made here. The games/ directory appears when catalogue() is called, so a
    // test that skips that call has no catalogue at all.
    std::filesystem::create_directories(dir_ / "scenes");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void scene(const std::string& name, const std::string& objects) {
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before check() can read it. The name serves as both file name and scene name, and objects is
    // pasted in as it is, so it must be a complete JSON array.
    std::ofstream(dir_ / "scenes" / (name + ".json")) << R"({ "scene": ")" << name << R"(", "objects": )" << objects
                                                      << " }";
  }
  // The report replaces what was in output, so a second call in the same test leaves nothing of
  // the first one's text to match by mistake.
  int check(std::string* output) {
    HostOptions options;
    options.contentDir = dir_;
    std::ostringstream out;
    int bad = checkContent(options, out);
    *output = out.str();
    return bad;
  }
  // Writing again truncates the earlier file, which lets a test swap catalogues.
  void catalogue(const std::string& json) {
    std::filesystem::create_directories(dir_ / "games");
    std::ofstream(dir_ / "games" / "games_service.json") << json;
  }
  std::filesystem::path dir_;
};

// The identifiers here all occur in kCatalogue below: change one without the other and the passing
// test fails.
constexpr const char* kManager = R"([{"name": "OrvelManager", "components": [{"type": "OrvelManager",
    "LeaderboardID": "board", "AchievementIDs": ["first", "second"]}]}])";
constexpr const char* kCatalogue = R"({"leaderboards": [{"id": "board", "title": "Board"}],
    "achievements": [{"id": "first", "title": "First", "description": "d", "icon": "trophy"},
                     {"id": "second", "title": "Second", "description": "d", "icon": "star"}]})";

TEST_F(ContentCheck, AManagerWhoseIdentifiersTheCatalogueHasPasses) {
  scene("Services", kManager);
  catalogue(kCatalogue);
  std::string out;
  EXPECT_EQ(check(&out), 0) << out;
}

TEST_F(ContentCheck, IdentifiersTheCatalogueLacksAreReportedWithSceneAndObject) {
  // "first" is left correct, so the report has to give index 1 for the bad entry and not merely
  // name the list.
  scene("Services", R"([{"name": "OrvelManager", "components": [{"type": "OrvelManager",
      "LeaderboardID": "bored", "AchievementIDs": ["first", "secnd"]}]}])");
  catalogue(kCatalogue);
  std::string out;
  // Two wrong identifiers on one component count as two problems.
  EXPECT_EQ(check(&out), 2) << out;
  EXPECT_NE(out.find("games: [Services.json] /OrvelManager: OrvelManager: LeaderboardID \"bored\" is not a leaderboard"),
            std::string::npos) << out;
  EXPECT_NE(out.find("games: [Services.json] /OrvelManager: OrvelManager: AchievementIDs[1] \"secnd\" is not an achievement"),
            std::string::npos) << out;
}

TEST_F(ContentCheck, AManagerWithoutACatalogueAndAnIconThatIsNoPictureAreReported) {
  scene("Services", kManager);
  std::string out;
  // The absent catalogue is one problem, although the manager names three identifiers that can't
  // be looked up.
  EXPECT_EQ(check(&out), 1) << out;
  EXPECT_NE(out.find("games_service.json] is missing; [Services.json] /OrvelManager has an OrvelManager"),
            std::string::npos) << out;
  catalogue(R"({"leaderboards": [{"id": "board", "title": "Board"}],
      "achievements": [{"id": "first", "title": "First", "description": "d", "icon": "medal"},
                       {"id": "second", "title": "Second", "description": "d", "icon": "star"}]})");
  // The catalogue now exists and its identifiers match, so the remaining problem is the icon
  // "medal"; "star" on the other achievement is accepted.
  EXPECT_EQ(check(&out), 1) << out;
  EXPECT_NE(out.find("achievement \"first\": icon \"medal\" is not one of the UI's pictures"), std::string::npos) << out;
}

TEST_F(ContentCheck, UnsetRequiredSettingIsReportedWithSceneObjectComponentAndKey) {
  scene("Unset", R"([{"name": "Showroom", "children": [
      {"name": "Camera", "components": [{"type": "rotatecamera", "speedMod": 3}]},
      {"name": "Name", "components": [{"type": "InputField"}]}]}])");
  std::string out;
  // Both unset settings get their own line in the report, but the scene counts once, unlike the
  // wrong identifiers above, which count one by one.
  EXPECT_EQ(check(&out), 1) << out;
  EXPECT_NE(out.find("BAD  Unset"), std::string::npos) << out;
  EXPECT_NE(out.find("scene: [Unset.json] /Showroom/Camera: rotatecamera: target is not set"), std::string::npos) << out;
  EXPECT_NE(out.find("scene: [Unset.json] /Showroom/Name: InputField: textLabel is not set"), std::string::npos) << out;
}

TEST_F(ContentCheck, SceneWithEveryRequiredSettingSetPasses) {
  // The two references take different forms: "/Pivot" starts from the scene's root, while "./Text"
  // starts from the object that holds the InputField and finds its child.
  scene("Whole", R"([{"name": "Pivot"},
      {"name": "Camera", "components": [{"type": "rotatecamera", "target": "/Pivot"}]},
      {"name": "Name", "components": [{"type": "InputField", "textLabel": "./Text"}],
       "children": [{"name": "Text", "components": [{"type": "Label"}]}]}])");
  std::string out;
  EXPECT_EQ(check(&out), 0) << out;
  EXPECT_NE(out.find("ok   Whole"), std::string::npos) << out;
}

}  // namespace
}  // namespace rw
