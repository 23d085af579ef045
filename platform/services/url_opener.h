#pragma once
// Opens links in the player's browser. Every link is recorded; headless, that
// is all that happens. On the desktop the system's opener (xdg-open) is
// started directly, without a shell, with the link as its one argument.

#include <string>
#include <string_view>
#include <vector>

namespace rw {

class UrlOpener {
 public:
  static UrlOpener& instance();

  void open(std::string_view url);
  const std::vector<std::string>& opened() const { return opened_; }
  void setLaunchesBrowser(bool launches) { launches_ = launches; }
  void reset() { opened_.clear(); }

 private:
  std::vector<std::string> opened_;
  bool launches_ = false;
};

// Starts `program` with `args` without a shell; false with a reason on failure.
bool spawnDetached(const std::string& program, const std::vector<std::string>& args, std::string* error);

}  // namespace rw
