#pragma once
// The game's log: plain lines, no levels. Every line is kept for the run (so a
// scenario can count them) and echoed to the console when echo is on.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class Log {
 public:
  static Log& instance();

  void write(std::string_view line);
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines written since the last clearMark(); `expect log` counts from here.
  size_t markIndex() const { return mark_; }
  void clearMark() { mark_ = lines_.size(); }
  void setEcho(bool echo) { echo_ = echo; }
  void reset();

 private:
  std::vector<std::string> lines_;
  size_t mark_ = 0;
  bool echo_ = false;
};

inline void logLine(std::string_view line) { Log::instance().write(line); }

}  // namespace rw
