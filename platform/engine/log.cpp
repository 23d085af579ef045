#include "platform/engine/log.h"

#include <cstdio>

namespace rw {

Log& Log::instance() {
  static Log log;
  return log;
}

void Log::write(std::string_view line) {
  lines_.emplace_back(line);
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void Log::reset() {
  lines_.clear();
  mark_ = 0;
}

}  // namespace rw
