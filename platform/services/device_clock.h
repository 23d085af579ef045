#pragma once
// The device's local calendar date and time, as the player's phone shows it.
// Scenarios fix it to a moment of their choosing; otherwise it is the
// system's local time.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

struct LocalDateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  auto operator<=>(const LocalDateTime&) const = default;
  // The earliest moment there is, 0001-01-01 00:00:00: earlier than every valid date.
  static constexpr LocalDateTime earliest() { return {}; }
  // Midnight at the start of year-month-day; none unless that is a calendar date of years 1 to 9999.
  static std::optional<LocalDateTime> midnight(int year, int month, int day);
  // "YYYY-MM-DD HH:MM:SS", checked as a real date and time; none otherwise.
  static std::optional<LocalDateTime> parse(std::string_view text);
  std::string text() const;
};

class DeviceClock {
 public:
  LocalDateTime now() const;
  void fix(LocalDateTime moment) { fixed_ = moment; }
  void release() { fixed_.reset(); }
  bool fixed() const { return fixed_.has_value(); }

 private:
  std::optional<LocalDateTime> fixed_;
};

// The device's local date and time now: the provided clock's, or the system's
// when none is provided.
LocalDateTime deviceNow();

}  // namespace rw
