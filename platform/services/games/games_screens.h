#pragma once
// The games service's own screens, built from what they show: the
// leaderboard (the player's row picked out in the accent colour), the
// achievements list (unlocked ones with their date, locked ones under a
// padlock) and the unlock notice. Each screen is a modal layer over the
// whole game with a Close button bound to the overlay component's operation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/services/games/games_record.h"

namespace rw {
class GameObject;
}

namespace rw::games {

struct LeaderboardView {
  std::string title;
  std::string span;  // "All time"
  std::vector<BoardEntry> entries;  // best first
  std::string playerId;             // whose row is highlighted
};

struct AchievementView {
  std::string title;
  std::string description;
  std::string icon;
  std::optional<int64_t> unlockedAt;  // seconds since 1970
};

// At most this many rows: the best ones, and the player's own row last when it is further down.
inline constexpr size_t kLeaderboardRows = 8;

// The rows the leaderboard shows.
std::vector<BoardEntry> visibleRows(const std::vector<BoardEntry>& entries, const std::string& playerId);
// "12 May 2025", in local time.
std::string dateText(int64_t secondsSince1970);

// Each under `parent`; `overlay` carries the component whose Close* operations the buttons call.
GameObject& buildLeaderboard(GameObject& parent, ObjectRef overlay, const LeaderboardView& view);
GameObject& buildAchievements(GameObject& parent, ObjectRef overlay, const std::vector<AchievementView>& list);
// The notice box at the bottom (or top) of the screen.
GameObject& buildNotice(GameObject& parent, const std::string& achievementTitle, bool atBottom);

}  // namespace rw::games
