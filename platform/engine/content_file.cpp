#include "platform/engine/content_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rw {

namespace {

struct FileHandle {
  int fd = -1;
  ~FileHandle() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool readContentFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& out,
                     std::string* error) {
  out.clear();
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
  FileHandle handle{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (handle.fd < 0) {
    *error = "cannot be opened: " + std::string(std::strerror(errno));
    return false;
  }
  struct stat info {};
  if (::fstat(handle.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *error = "cannot be opened: not a regular file";
    return false;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    *error = "is " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
             " such a file may have";
    return false;
  }
  out.resize(static_cast<size_t>(info.st_size));
  size_t have = 0;
  // The file may change while it is read: never take more than the bound.
  while (have < out.size()) {
    const ssize_t got = ::read(handle.fd, out.data() + have, out.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = "cannot be read: " + std::string(std::strerror(errno));
      return false;
    }
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  out.resize(have);
  return true;
}

}  // namespace rw
