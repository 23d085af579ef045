/*
 * Builds a complete game host, scans its scenes, then loads each one by name and prints ok or BAD,
 * and ends with the games catalogue check on that same host.
 */
#include "app/content_check.h"

#include <ostream>

#include "app/games_content_check.h"
#include "platform/engine/scene_files.h"

namespace rw {

int checkContent(const HostOptions& options, std::ostream& out) {
  GameHost host(options);
  int bad = 0;
  auto problems = host.engine().scenes().scan();
  for (const auto& p : problems) out << p << "\n";
  // Each scan problem adds one to the total, separately from failed loads.
  bad += static_cast<int>(problems.size());
  for (const auto& name : host.engine().scenes().names()) {
    std::string error;
    if (host.engine().loadSceneNow(name, &error)) {
      out << "ok   " << name << "\n";
    } else {
      out << "BAD  " << name << "\n" << error << "\n";
      ++bad;
    }
  }
  bad += checkGamesContent(host, out);
  return bad;
}

}  // namespace rw
