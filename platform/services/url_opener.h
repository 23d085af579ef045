#pragma once
// Opens links in the player's browser. Every link is recorded; headless, that
// is all that happens. On the desktop the system's opener (xdg-open) is
// started directly, without a shell, with the link as its one argument; in a
// browser the link opens in a new tab (web_url_opener.cpp). The
// game host owns the opener and provides it to the engine; urlOpener()
// reaches it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace rw {

class UrlOpener {
 public:
  void open(std::string_view url);
  const std::vector<std::string>& opened() const { return opened_; }
  void setLaunchesBrowser(bool launches) { launches_ = launches; }

 private:
  std::vector<std::string> opened_;
  bool launches_ = false;
};

// Hands a web link to the player's browser; false with a reason on failure.
bool showInBrowser(const std::string& url, std::string* error);

// Starts `program` with `args` without a shell; false with a reason on failure (desktop only).
bool spawnDetached(const std::string& program, const std::vector<std::string>& args, std::string* error);

// The running engine's URL opener, provided by the game host; throws when none is.
inline UrlOpener& urlOpener() { return engine().service<UrlOpener>(); }

}  // namespace rw
