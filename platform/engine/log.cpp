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
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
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

bool Log::writeTo(const std::filesystem::path& path) {
  file_.close();
  file_.clear();
  file_.open(path, std::ios::binary | std::ios::app);
  return file_.is_open();
}

}  // namespace rw
