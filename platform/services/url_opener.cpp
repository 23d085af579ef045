#include "platform/services/url_opener.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/engine/log.h"

extern char** environ;

namespace rw {

namespace {
bool looksLikeWebLink(std::string_view url) {
  return url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://");
}

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// The link as one printable line, control characters written as \n or \xNN.
std::string printable(std::string_view url) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : url) {
    if (!isControl(c)) out += c;
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += std::string("\\x") + kHex[(c >> 4) & 0xf] + kHex[c & 0xf];
  }
  return out;
}
}  // namespace

void UrlOpener::open(std::string_view url) {
  // No link of the game's holds one; a link that does would split its log
  // line and is no address a browser should be handed.
  if (std::any_of(url.begin(), url.end(), isControl)) {
    logLine("open url: a link with control characters, not opened: " + printable(url));
    return;
  }
  opened_.emplace_back(url);
  logLine("open url: " + std::string(url));
  if (!launches_) return;
  // Only web links leave the game: a link is never a file or a program to run.
  if (!looksLikeWebLink(url)) {
    logLine("open url: not a web link, not opened: " + std::string(url));
    return;
  }
  std::string error;
  if (!showInBrowser(std::string(url), &error)) logLine("open url: " + error);
}

#ifndef __EMSCRIPTEN__
bool showInBrowser(const std::string& url, std::string* error) { return spawnDetached("xdg-open", {url}, error); }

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
  // xdg-open returns as soon as it has handed the link over; a thread of its
  // own waits for that, so the game never waits and no finished opener is
  // left behind as a zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
#endif

}  // namespace rw
