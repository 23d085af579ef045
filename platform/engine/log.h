#pragma once
// The game's log: plain lines, no levels. Every line is kept for the run (so a
// scenario can count them) and echoed to the console when echo is on.
//
// The game host owns the run's log and provides it to the engine; logLine()
// writes to it. Without a running engine or a provided log (a tool, a unit
// test of a lower layer) a line goes to stderr, so nothing is lost.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class Log {
 public:
  void write(std::string_view line);
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines written since the last clearMark(); `expect log` counts from here.
  size_t markIndex() const { return mark_; }
  void clearMark() { mark_ = lines_.size(); }
  void setEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<std::string> lines_;
  size_t mark_ = 0;
  bool echo_ = false;
};

// The running engine's log; throws when none is provided.
Log& runLog();

void logLine(std::string_view line);

}  // namespace rw
