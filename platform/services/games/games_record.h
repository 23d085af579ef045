#pragma once
// What the local games service keeps between runs, in an SQLite file of its
// own beside the progress store: each leaderboard's best score per player
// (64-bit), and the achievements the local player has unlocked with the time
// of the first unlock. Every statement is prepared with bound values; no text
// from a player or from content is ever spliced into SQL.
//
// Failures never throw: a file that is not a usable database is moved aside
// (renamed "<file>.corrupt-<time>") and a fresh one started; if no file can
// be used the record works in memory for the run. Each is logged once.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/games/games_catalogue.h"

struct sqlite3;

namespace rw::games {

struct BoardEntry {
  int rank = 0;  // 1 for the best score
  std::string playerId;
  std::string playerName;
  int64_t score = 0;
};

class GamesRecord {
 public:
  // The record's file beside the progress store's.
  static std::filesystem::path besideStore(const std::filesystem::path& storeFile);

  // `scratch`: the file is thrown away when the run ends (a scenario's), so
  // its writes never wait for the disk.
  explicit GamesRecord(std::filesystem::path file, bool scratch = false);
  // A record that keeps nothing after the run.
  static std::unique_ptr<GamesRecord> inMemory();
  ~GamesRecord();
  GamesRecord(const GamesRecord&) = delete;
  GamesRecord& operator=(const GamesRecord&) = delete;

  bool persistent() const { return persistent_; }
  const std::filesystem::path& file() const { return file_; }

  // Puts the rivals on `board` that are not on it yet; scores already there stay.
  bool seed(std::string_view board, const std::vector<Rival>& rivals);
  // Keeps the better of the player's stored and posted score and the player's
  // latest name. False when it could not be written.
  bool postScore(std::string_view board, std::string_view playerId, std::string_view playerName, int64_t score,
                 int64_t postedAtSeconds);
  std::optional<int64_t> bestScore(std::string_view board, std::string_view playerId) const;
  // The board, best first; equal scores in the order they were reached.
  std::vector<BoardEntry> ranking(std::string_view board) const;

  // Records the first unlock; a later one keeps the first time. False when it could not be written.
  bool unlock(std::string_view achievementId, int64_t unlockedAtSeconds);
  std::optional<int64_t> unlockedAt(std::string_view achievementId) const;

 private:
  GamesRecord();
  bool openFile();
  bool createTables();
  bool run(const char* sql) const;
  void fallBackToMemory(const std::string& why);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  bool persistent_ = false;
  bool scratch_ = false;
};

}  // namespace rw::games
