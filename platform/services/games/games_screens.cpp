/*
 * Builds overlay objects from the values handed in: a leaderboard, an achievements list and an
 * unlock notice. The two screens share one shape, a dim full-size layer holding a card, and the
 * card's height is worked out from its rows before it is made. They return the layer and not the
 * card, so the caller's one reference covers the whole screen. Nothing is updated afterwards;
 * showing new data means building again.
 */
#include "platform/services/games/games_screens.h"

#include <algorithm>
#include <ctime>

#include "platform/engine/game_object.h"
#include "platform/ui/overlay_ui.h"
#include "platform/ui/widgets.h"

namespace rw::games {

namespace {

using namespace rw::overlay;

// Anchors are fractions of the parent with y growing downwards, so 0 is the top edge and 1 the
// bottom. That is why offsets from kBottom and from the right edge are negative.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 0.0f};
constexpr glm::vec2 kBottom{0.5f, 1.0f};
constexpr glm::vec2 kLeftMiddle{0.0f, 0.5f};
constexpr glm::vec2 kRightMiddle{1.0f, 0.5f};

// The dim layer over the game and the card in its middle.
GameObject& screen(GameObject& parent, std::string name, glm::vec2 size) {
  GameObject& layer = panel(parent, std::move(name), Place::fill(), kDim, 0, {}, true);
  // Returns the card; the builders get the layer back as the card's parent, so the card has to
  // stay its direct child.
  return panel(layer, "Box", {{0, 0, size.x, size.y}, kCentre}, kCard, 24, "dialog");
}

void closeButton(GameObject& box, ObjectRef overlay, const char* operation) {
  button(box, "CloseButton", "CLOSE", kSlate, {{0, -28, 240, 68}, kBottom}, {overlay, "LocalGamesOverlay", operation});
}

}  // namespace

std::vector<BoardEntry> visibleRows(const std::vector<BoardEntry>& entries, const std::string& playerId) {
  if (entries.size() <= kLeaderboardRows) return entries;
  // The first eight are taken by position, which relies on the entries being best first.
  std::vector<BoardEntry> rows(entries.begin(), entries.begin() + kLeaderboardRows);
  auto player = std::find_if(entries.begin(), entries.end(), [&](const BoardEntry& e) { return e.playerId == playerId; });
  // With 20 entries and the player at rank 12, the rows become ranks 1 to 7 and then 12; rank 8
  // gives up its place. A player ranked 8 or better is already in the copy, and replacing the last
  // row would show them twice.
  if (player != entries.end() && player->rank > int(kLeaderboardRows)) rows.back() = *player;
  return rows;
}

std::string dateText(int64_t secondsSince1970) {
  const std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d %b %Y", &local);
  std::string out = text;
  // The day is padded to two digits, so "05 May 2025" loses its zero here, while "10 May 2025"
  // starts with 1 and is left whole.
  if (out.starts_with('0')) out.erase(0, 1);
  return out;
}

// Rows start under the title and end above the Close button.
constexpr float kRowsTop = 120;
// The Close button is 68 high and sits 28 above the card's edge, using 96 of these 124 and leaving
// 28 between it and the rows.
constexpr float kBelowRows = 124;
constexpr float kBoardRowPitch = 52;
constexpr float kAchievementRowPitch = 100;
constexpr float kMostRowsHeight = 416;

GameObject& buildLeaderboard(GameObject& parent, ObjectRef overlay, const LeaderboardView& view) {
  const std::vector<BoardEntry> rows = visibleRows(view.entries, view.playerId);
  // An empty board still gets one row's height, 52, because the "No scores yet" label fills this
  // area. Eight rows need 416, which makes the card 120 + 416 + 124 = 660 high.
  const float rowsHeight = std::max(kBoardRowPitch, kBoardRowPitch * float(rows.size()));
  GameObject& box = screen(parent, "Leaderboard", {780, kRowsTop + rowsHeight + kBelowRows});
  GameObject& layer = *box.parent();
  image(box, "Trophy", "trophy", kGold, {{-300, 30, 56, 56}, kTop});
  label(box, "Title", view.title, 40, kWhite, {{0, 26, 520, 48}, kTop});
  label(box, "Span", view.span, 22, kMuted, {{0, 76, 520, 28}, kTop});

  GameObject& list = empty(box, "Rows", {{0, kRowsTop, 700, rowsHeight}, kTop});
  for (size_t i = 0; i < rows.size(); ++i) {
    const BoardEntry& e = rows[i];
    // Matched by id, since a rival may carry the same display name as the player.
    const bool player = e.playerId == view.playerId;
    const glm::vec4 ink = player ? kDark : kWhite;
    GameObject& row = panel(list, "Row" + std::to_string(i + 1), {{0, kBoardRowPitch * float(i), 700, 46}, {0, 0}},
                            player ? kHighlight : kRow, 12);
    label(row, "Rank", std::to_string(e.rank), 26, ink, {{16, 0, 70, 46}, kLeftMiddle}, "left");
    label(row, "Name", e.playerName, 26, ink, {{90, 0, 420, 46}, kLeftMiddle}, "left");
    label(row, "Score", std::to_string(e.score), 26, ink, {{-20, 0, 180, 46}, kRightMiddle}, "right");
  }
  if (rows.empty()) label(list, "Empty", "No scores yet", 26, kMuted, Place::fill());
  closeButton(box, overlay, "CloseLeaderboard");
  return layer;
}

GameObject& buildAchievements(GameObject& parent, ObjectRef overlay, const std::vector<AchievementView>& list) {
  // Rows shrink once they would pass the height limit: four keep the full 100, as 416 / 4 is 104,
  // but five get 83.2 each. The empty test avoids dividing by zero.
  const float rowHeight = list.empty() ? 0 : std::min(kAchievementRowPitch, kMostRowsHeight / float(list.size()));
  const float rowsHeight = std::max(kAchievementRowPitch, rowHeight * float(list.size()));
  GameObject& box = screen(parent, "Achievements", {860, kRowsTop + rowsHeight + kBelowRows});
  GameObject& layer = *box.parent();
  const auto unlockedCount = std::count_if(list.begin(), list.end(), [](const auto& a) { return a.unlockedAt.has_value(); });
  label(box, "Title", "ACHIEVEMENTS", 40, kWhite, {{0, 26, 600, 48}, kTop});
  label(box, "Count", std::to_string(unlockedCount) + " of " + std::to_string(list.size()) + " unlocked", 22, kMuted,
        {{0, 76, 600, 28}, kTop});

  GameObject& rows = empty(box, "Rows", {{0, kRowsTop, 780, rowsHeight}, kTop});
  for (size_t i = 0; i < list.size(); ++i) {
    const AchievementView& a = list[i];
    const bool open = a.unlockedAt.has_value();
    // Ten of the pitch is the gap between rows. The icon is a square of side h - 20 placed at 18,
    // so it ends at h - 2 and the text at h + 8 clears it by 10 at whatever height the row has.
    const float h = rowHeight - 10;
    GameObject& row = panel(rows, "Row" + std::to_string(i + 1), {{0, rowHeight * float(i), 780, h}, {0, 0}}, kRow, 14);
    const glm::vec4 iconTint = open ? kWhite : glm::vec4(0.55f, 0.58f, 0.66f, 0.8f);
    image(row, "Icon", open ? a.icon : "lock", iconTint, {{18, 0, h - 20, h - 20}, kLeftMiddle});
    label(row, "Title", a.title, 28, open ? kWhite : kMuted, {{h + 8, 10, 440, 34}, {0, 0}}, "left");
    label(row, "Description", a.description, 21, kMuted, {{h + 8, 46, 440, 28}, {0, 0}}, "left");
    label(row, "Status", open ? "Unlocked " + dateText(*a.unlockedAt) : "Locked", 22, open ? kGreen : kMuted,
          {{-20, 0, 220, h}, kRightMiddle}, "right");
  }
  if (list.empty()) label(rows, "Empty", "No achievements", 26, kMuted, Place::fill());
  closeButton(box, overlay, "CloseAchievements");
  return layer;
}

GameObject& buildNotice(GameObject& parent, const std::string& achievementTitle, bool atBottom) {
  // Low and slim, so that it hides as little of the screen beneath as it can.
  const Place place = atBottom ? Place{{0, -14, 520, 84}, kBottom} : Place{{0, 14, 520, 84}, kTop};
  GameObject& box = panel(parent, "Notice", place, kCard, 18, "hud");
  // With this off the notice's panel takes no pointer input, so presses reach whatever it covers.
  box.getComponent<Panel>()->raycastTarget = false;
  image(box, "Icon", "trophy", kGold, {{18, 0, 54, 54}, kLeftMiddle});
  label(box, "Heading", "Achievement unlocked", 20, kMuted, {{88, 12, 410, 26}, {0, 0}}, "left");
  label(box, "Title", achievementTitle, 28, kWhite, {{88, 38, 410, 36}, {0, 0}}, "left");
  return box;
}

}  // namespace rw::games
