#include "platform/engine/log.h"

#include <cstdio>

namespace rw {

Log& Log::instance() {
  static Log log;
  return log;
}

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

bool Log::writeTo(const std::filesystem::path& path) {
  file_.close();
  file_.clear();
  file_.open(path, std::ios::binary | std::ios::trunc);
  return file_.is_open();
}

void Log::reset() { lines_.clear(); }

}  // namespace rw
