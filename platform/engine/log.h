#pragma once
// The game's log: plain lines, no levels. The newest lines are kept (so a
// scenario can count them), echoed to standard error when echo is on
// (--verbose) and written to the log file, when there is one, as they come.
// A warning is a log line the player must see: it also goes to the console,
// prefixed with the program's name, unless the console is kept quiet.
//
// The game host owns the run's log and provides it to the engine; logLine()
// writes to it. Without a running engine or a provided log (a tool, a unit
// test of a lower layer) a line goes to stderr, so nothing is lost.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/kept_records.h"

namespace rw {

class Log {
 public:
  // Lines kept in memory over a long session; the file gets every line.
  static constexpr size_t kKeptLines = 20000;

  void write(std::string_view line);
  void warn(std::string_view line);
  const std::vector<std::string>& lines() const { return lines_.entries(); }
  // Lines written since the last clearMark(); `expect log` counts from here.
  size_t markIndex() const { return lines_.markIndex(); }
  // Lines written since the mark that are no longer kept.
  size_t droppedSinceMark() const { return lines_.droppedSinceMark(); }
  void clearMark() { lines_.clearMark(); }
  void setEcho(bool echo) { echo_ = echo; }
  void setConsoleWarnings(bool on) { consoleWarnings_ = on; }
  // From now on every line is also added to the end of `path`; false when it cannot be written.
  bool writeTo(const std::filesystem::path& path);

 private:
  KeptRecords<std::string> lines_{kKeptLines};
  std::ofstream file_;
  bool echo_ = false;
  bool consoleWarnings_ = false;
};

// The running engine's log; throws when none is provided.
Log& runLog();

void logLine(std::string_view line);
// A line the player must see (see Log::warn).
void logWarning(std::string_view line);

}  // namespace rw
