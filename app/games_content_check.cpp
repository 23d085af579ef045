/*
 * Cross-checks the games catalogue against the scenes. It reads the catalogue if its file exists,
 * prepares the scenes and gathers their OrvelManager components from the object trees, then
 * compares the ids those name with the catalogue's. Problems from all the steps collect in one
 * list, which is printed at the end and whose size is the result.
 */
#include "app/games_content_check.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_host.h"
#include "platform/engine/scene_files.h"
#include "platform/render/ui_sprites.h"
#include "platform/services/games/games_catalogue.h"

namespace rw {

namespace {

using nlohmann::json;

struct ManagerSettings {
  std::string where;  // "[file] /Object/Path"
  json settings;
};

// Walks the object tree depth first and extends the path on the way down: a manager on B, a child
// of root object A, is recorded as "[file] /A/B".
void collectManagers(const json& objects, const std::string& file, const std::string& parentPath,
                     std::vector<ManagerSettings>& out) {
  if (!objects.is_array()) return;
  for (const json& object : objects) {
    if (!object.is_object()) continue;
    const std::string path = parentPath + "/" + objectNameFor(object);
    if (auto components = object.find("components"); components != object.end() && components->is_array()) {
      for (const json& c : *components) {
        if (c.is_object() && c.value("type", "") == "OrvelManager") out.push_back({"[" + file + "] " + path, c});
      }
    }
    if (auto children = object.find("children"); children != object.end()) collectManagers(*children, file, path, out);
  }
}

}  // namespace

int checkGamesContent(GameHost& host, std::ostream& out) {
  const std::filesystem::path file = games::cataloguePath(host.engine().scenes().contentDir());
  std::vector<std::string> problems;
  std::optional<games::GamesCatalogue> catalogue;
  const bool hasCatalogue = std::filesystem::exists(file);
  // If this yields no catalogue, the comparisons below are skipped and only the problems it listed
  // remain.
  if (hasCatalogue) catalogue = games::loadCatalogue(file, problems);

  std::vector<ManagerSettings> managers;
  for (const auto& name : host.engine().scenes().names()) {
    std::string error;
    // A scene that cannot be prepared is passed over and its error dropped; checkContent() reports
    // failures from its own loads.
    if (auto prepared = host.engine().scenes().prepare(name, &error))
      collectManagers(prepared->objects, prepared->file.filename().string(), "", managers);
  }
  // A missing file matters only when some manager needs it, and gives one problem naming the first
  // such manager.
  if (!hasCatalogue && !managers.empty())
    problems.push_back("games: [" + file.string() + "] is missing; " + managers.front().where +
                       " has an OrvelManager that needs it");

  if (catalogue) {
    for (const auto& a : catalogue->achievements) {
      if (!ui::isSprite(a.icon))
        problems.push_back("games: [" + file.string() + "] achievement \"" + a.id + "\": icon \"" + a.icon +
                           "\" is not one of the UI's pictures");
    }
    for (const auto& m : managers) {
      const std::string board = m.settings.value("LeaderboardID", "");
      // An empty or absent LeaderboardID is accepted.
      if (!board.empty() && !catalogue->leaderboard(board))
        problems.push_back("games: " + m.where + ": OrvelManager: LeaderboardID \"" + board +
                           "\" is not a leaderboard of " + file.filename().string());
      const json ids = m.settings.value("AchievementIDs", json::array());
      // Entries that are not strings are passed over but still counted: in ["a", 5, "b"] an
      // unknown "b" is reported as AchievementIDs[2].
      for (size_t i = 0; ids.is_array() && i < ids.size(); ++i) {
        if (ids[i].is_string() && !catalogue->achievement(ids[i].get<std::string>()))
          problems.push_back("games: " + m.where + ": OrvelManager: AchievementIDs[" + std::to_string(i) + "] \"" +
                             ids[i].get<std::string>() + "\" is not an achievement of " + file.filename().string());
      }
    }
  }
  for (const auto& p : problems) out << p << "\n";
  return static_cast<int>(problems.size());
}

}  // namespace rw
