#pragma once
// What the local games service offers, read from content: its leaderboards,
// each with the rivals a fresh install finds on it, and its achievements with
// their titles, descriptions and icons (the names of the UI's pictures).
//
// File: content/games/games_service.json
//   { "leaderboards": [ { "id", "title", "rivals": [ { "name", "score" } ] } ],
//     "achievements": [ { "id", "title", "description", "icon" } ] }

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw::games {

struct Rival {
  std::string name;
  int64_t score = 0;
};

struct LeaderboardInfo {
  std::string id;
  std::string title;
  std::vector<Rival> rivals;
};

struct AchievementInfo {
  std::string id;
  std::string title;
  std::string description;
  std::string icon;
};

struct GamesCatalogue {
  std::vector<LeaderboardInfo> leaderboards;
  std::vector<AchievementInfo> achievements;

  const LeaderboardInfo* leaderboard(std::string_view id) const;
  const AchievementInfo* achievement(std::string_view id) const;
};

// The catalogue file under a content folder.
std::filesystem::path cataloguePath(const std::filesystem::path& contentDir);

// Reads the catalogue. Every problem goes into `problems` as
// "games: [FILE] /json/pointer: what is wrong"; entries with problems are
// left out, the rest is kept. None when the file cannot be read as JSON.
std::optional<GamesCatalogue> loadCatalogue(const std::filesystem::path& file, std::vector<std::string>& problems);
// The same from text, `file` naming it in the problems.
std::optional<GamesCatalogue> parseCatalogue(std::string_view text, const std::string& file,
                                             std::vector<std::string>& problems);

}  // namespace rw::games
