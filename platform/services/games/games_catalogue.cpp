/*
 * Turns the catalogue's JSON into leaderboards and achievements, leaving out bad entries. Loading
 * reads the whole file as text and hands it to the parser, which walks both arrays, has a reader
 * check each entry, and keeps those that pass and whose identifier is new. The reader adds to its
 * caller's problem list and extends a JSON pointer at each level, so a fault in a rival is
 * reported with its full place. An unreadable file, broken JSON or a root that is not an object
 * gives no catalogue at all.
 */
#include "platform/services/games/games_catalogue.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rw::games {

namespace {

using nlohmann::json;

// Checks one entry at a time and records what is wrong with it. It holds a reference to the
// caller's problem list, which must outlive it.
class Reader {
 public:
  Reader(std::string file, std::vector<std::string>& problems) : file_(std::move(file)), problems_(problems) {}

  void problem(const std::string& pointer, const std::string& what) {
    problems_.push_back("games: [" + file_ + "] " + pointer + ": " + what);
  }

  // A non-empty string member; none (with a problem) otherwise.
  std::optional<std::string> text(const json& object, const char* key, const std::string& at) {
    auto it = object.find(key);
    if (it == object.end()) {
      problem(at + "/" + key, "missing");
      return std::nullopt;
    }
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      problem(at + "/" + key, "must be a non-empty string");
      return std::nullopt;
    }
    return it->get<std::string>();
  }

  // An array member; an empty array (with a problem) when it is something else.
  const json& array(const json& object, const char* key, const std::string& at, bool required) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const json kEmpty = json::array();
    auto it = object.find(key);
    if (it == object.end()) {
      if (required) problem(at + "/" + key, "missing");
      return kEmpty;
    }
    if (!it->is_array()) {
      problem(at + "/" + key, "must be an array");
      return kEmpty;
    }
    return *it;
  }

  std::optional<Rival> rival(const json& entry, const std::string& at) {
    if (!entry.is_object()) {
      problem(at, "must be an object with \"name\" and \"score\"");
      return std::nullopt;
    }
    auto name = text(entry, "name", at);
    auto it = entry.find("score");
    // The unsigned test comes before the signed read, which could not hold such a value:
    // 9223372036854775808 is reported rather than turned negative. A number written 12.0 is parsed
    // as floating point and refused too.
    std::optional<int64_t> score;
    if (it == entry.end()) problem(at + "/score", "missing");
    else if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)))
      problem(at + "/score", "must be a whole number");
    else if (it->get<int64_t>() < 0) problem(at + "/score", "must not be negative");
    else score = it->get<int64_t>();
    // Decided only after both members were read, so an entry lacking both yields two problems in
    // one pass.
    if (!name || !score) return std::nullopt;
    return Rival{*name, *score};
  }

  std::optional<LeaderboardInfo> leaderboard(const json& entry, const std::string& at) {
    if (!entry.is_object()) {
      problem(at, "must be an object");
      return std::nullopt;
    }
    auto id = text(entry, "id", at);
    auto title = text(entry, "title", at);
    LeaderboardInfo board;
    // Read even when the identifier or title is bad, so the rivals' own problems are reported as
    // well.
    const json& rivals = array(entry, "rivals", at, false);
    std::set<std::string> names;
    for (size_t i = 0; i < rivals.size(); ++i) {
      std::string where = at + "/rivals/" + std::to_string(i);
      auto r = rival(rivals[i], where);
      if (!r) continue;
      // The first rival of a name stays; a later one is reported and dropped, and the board itself
      // is kept.
      if (!names.insert(r->name).second) {
        problem(where + "/name", "\"" + r->name + "\" is on the board twice");
        continue;
      }
      board.rivals.push_back(std::move(*r));
    }
    if (!id || !title) return std::nullopt;
    board.id = *id;
    board.title = *title;
    return board;
  }

  std::optional<AchievementInfo> achievement(const json& entry, const std::string& at) {
    if (!entry.is_object()) {
      problem(at, "must be an object");
      return std::nullopt;
    }
    auto id = text(entry, "id", at);
    auto title = text(entry, "title", at);
    auto description = text(entry, "description", at);
    auto icon = text(entry, "icon", at);
    if (!id || !title || !description || !icon) return std::nullopt;
    return AchievementInfo{*id, *title, *description, *icon};
  }

 private:
  std::string file_;
  std::vector<std::string>& problems_;
};

}  // namespace

// The pointer leads into the catalogue's own list, so it holds only while that list is unchanged.
const LeaderboardInfo* GamesCatalogue::leaderboard(std::string_view id) const {
  for (const auto& b : leaderboards) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

const AchievementInfo* GamesCatalogue::achievement(std::string_view id) const {
  for (const auto& a : achievements) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

std::filesystem::path cataloguePath(const std::filesystem::path& contentDir) {
  return contentDir / "games" / "games_service.json";
}

std::optional<GamesCatalogue> parseCatalogue(std::string_view text, const std::string& file,
                                             std::vector<std::string>& problems) {
  Reader read(file, problems);
  // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    read.problem("/", "not valid JSON");
    return std::nullopt;
  }
  if (!root.is_object()) {
    read.problem("/", "must be an object with \"leaderboards\" and \"achievements\"");
    return std::nullopt;
  }
  GamesCatalogue catalogue;
  // One set serves both lists, so an achievement may not reuse a leaderboard's identifier either.
  std::set<std::string> ids;
  auto unique = [&](const std::string& id, const std::string& at) {
    if (ids.insert(id).second) return true;
    read.problem(at + "/id", "\"" + id + "\" is used twice");
    return false;
  };
  // When the array is missing the problem is recorded and the list stays empty, but the catalogue
  // is still returned.
  const json& boards = read.array(root, "leaderboards", "", true);
  for (size_t i = 0; i < boards.size(); ++i) {
    std::string at = "/leaderboards/" + std::to_string(i);
    // An identifier is claimed only once its entry has passed, so a broken entry does not block a
    // later good one with the same identifier.
    if (auto b = read.leaderboard(boards[i], at); b && unique(b->id, at)) catalogue.leaderboards.push_back(std::move(*b));
  }
  const json& achievements = read.array(root, "achievements", "", true);
  for (size_t i = 0; i < achievements.size(); ++i) {
    std::string at = "/achievements/" + std::to_string(i);
    if (auto a = read.achievement(achievements[i], at); a && unique(a->id, at))
      catalogue.achievements.push_back(std::move(*a));
  }
  return catalogue;
}

std::optional<GamesCatalogue> loadCatalogue(const std::filesystem::path& file, std::vector<std::string>& problems) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problems.push_back("games: [" + file.string() + "] cannot be read");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseCatalogue(text.str(), file.string(), problems);
}

}  // namespace rw::games
