#include "platform/engine/log.h"

#include <cstdio>

#include "platform/engine/engine.h"

namespace rw {

void Log::write(std::string_view line) {
  lines_.emplace_back(line);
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

}  // namespace rw
