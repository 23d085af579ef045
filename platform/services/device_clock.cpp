/*
 * Builds, checks and prints local calendar moments, and reads the present one. Text is checked
 * first for its shape and then for its values, with the date part judged by the same code that
 * makes a midnight. A fixed moment takes precedence over the system's time, and the free function
 * sees it only through a clock that the running engine provides.
 */
#include "platform/services/device_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/engine/engine.h"

namespace rw {

std::optional<LocalDateTime> LocalDateTime::midnight(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  // The range test lets day 31 through for every month; this refuses the rest, so 2023-02-29 gives
  // none and 2024-02-29 passes.
  if (!date.ok()) return std::nullopt;
  return LocalDateTime{year, month, day, 0, 0, 0};
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view text) {
  // Exactly "YYYY-MM-DD HH:MM:SS": digits where digits belong.
  static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != kShape.size()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  // Needs no check of its own, since the loop above has proved that each position read here holds
  // a digit.
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  auto date = midnight(num(0, 4), num(5, 2), num(8, 2));
  const int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
  if (!date || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  date->hour = hour;
  date->minute = minute;
  date->second = second;
  return date;
}

std::string LocalDateTime::text() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

LocalDateTime DeviceClock::now() const {
  if (fixed_) return *fixed_;
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // The C library counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

LocalDateTime deviceNow() {
  if (Engine::exists()) {
    if (const DeviceClock* clock = engine().findService<DeviceClock>()) return clock->now();
  }
  return DeviceClock().now();
}

}  // namespace rw
