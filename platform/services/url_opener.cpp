#include "platform/services/url_opener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/log.h"

extern char** environ;

namespace rw {

namespace {
bool looksLikeWebLink(std::string_view url) {
  return url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://");
}
}  // namespace

void UrlOpener::open(std::string_view url) {
  opened_.emplace_back(url);
  logLine("open url: " + std::string(url));
  if (!launches_) return;
  // Only web links leave the game: a link is never a file or a program to run.
  if (!looksLikeWebLink(url)) {
    logLine("open url: not a web link, not opened: " + std::string(url));
    return;
  }
  std::string error;
  if (!spawnDetached("xdg-open", {std::string(url)}, &error)) logLine("open url: " + error);
}

bool spawnDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    *error = "cannot start " + program + ": " + std::strerror(rc);
    return false;
  }
  // Reap it without waiting for the browser: xdg-open returns as soon as it has handed over.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

}  // namespace rw
