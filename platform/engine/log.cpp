/*
 * Delivers a line to memory, the open log file and standard error, while the free functions find
 * the log through the running engine and fall back to standard error when there is none.
 */
#include "platform/engine/log.h"

#include <cstdio>

#include "platform/engine/engine.h"

namespace rw {

void Log::write(std::string_view line) {
  lines_.push(std::string(line));
  if (file_.is_open()) {
    file_.write(line.data(), static_cast<std::streamsize>(line.size()));
    file_.put('\n');
    file_.flush();
  }
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}

void Log::warn(std::string_view line) {
  write(line);
  // With echo on, write() has already put the line on standard error, so printing it here too
  // would show it twice.
  if (consoleWarnings_ && !echo_) std::fprintf(stderr, "ridgeway: %.*s\n", int(line.size()), line.data());
}

Log& runLog() { return engine().service<Log>(); }

void logLine(std::string_view line) {
  if (Log* log = Engine::exists() ? Engine::current().findService<Log>() : nullptr) {
    log->write(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void logWarning(std::string_view line) {
  if (Log* log = Engine::exists() ? Engine::current().findService<Log>() : nullptr) {
    log->warn(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

bool Log::writeTo(const std::filesystem::path& path) {
  // Closing a stream that has no open file sets its fail bit, which clear() removes before the new
  // open.
  file_.close();
  file_.clear();
  file_.open(path, std::ios::binary | std::ios::app);
  return file_.is_open();
}

}  // namespace rw
