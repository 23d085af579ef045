/*
 * Turns stored numbers into ones a run can use without indexing outside a table. Numbers are
 * 1-based, so callers subtract 1 to index, and 0 comes back only for an empty table, which callers
 * must test for first.
 */
#include "game/play/run_numbers.h"

#include <string>

#include "game/progress/keys.h"
#include "platform/engine/log.h"

namespace rw::run {

int mode(std::string_view where, bool logProblem) {
  int stored = progress::get(progress::kModeSelect);
  // A missing key reads as 0, which is none of the three modes, so a fresh store gives a career
  // level.
  if (stored == progress::kModeCareer || stored == progress::kModeFreeDrive || stored == progress::kModeJump)
    return stored;
  if (logProblem) {
    logLine(std::string(where) + ": stored modeSelect " + std::to_string(stored) +
            " is not a mode (1 career, 2 drive, 3 jump); setting up a career level");
  }
  return progress::kModeCareer;
}

int numberOrFirst(int number, size_t count) {
  if (count == 0) return 0;
  // The lower bound must stay: 0 would pass the size comparison alone, and the caller's n - 1
  // would then be -1. With count 10, 7 stays 7, while 0 and 11 become 1.
  return number >= 1 && static_cast<size_t>(number) <= count ? number : 1;
}

int checkedNumberFrom(int number, int first, size_t count, std::string_view what, std::string_view where,
                      std::string_view table) {
  // When first itself lies outside the table it cannot be the fallback, so the range widens to
  // 1..count. With first 6 and count 10, a stored 3 gives 6; with count 5 it stays 3.
  if (first < 1 || static_cast<size_t>(first) > count) return checkedNumber(number, count, what, where, table);
  if (number >= first && static_cast<size_t>(number) <= count) return number;
  logLine(std::string(where) + ": stored " + std::string(what) + " " + std::to_string(number) + " is outside " +
          std::string(table) + " (" + std::to_string(first) + " to " + std::to_string(count) + "); using " +
          std::to_string(first));
  return first;
}

int checkedNumber(int number, size_t count, std::string_view what, std::string_view where, std::string_view table) {
  if (count == 0) {
    logLine(std::string(where) + ": " + std::string(table) + " is empty; " + std::string(what) + " " +
            std::to_string(number) + " selects nothing");
    return 0;
  }
  if (number >= 1 && static_cast<size_t>(number) <= count) return number;
  logLine(std::string(where) + ": stored " + std::string(what) + " " + std::to_string(number) + " is outside " +
          std::string(table) + " (1 to " + std::to_string(count) + "); using 1");
  return 1;
}

}  // namespace rw::run
