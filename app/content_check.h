#pragma once

#include <iosfwd>

#include "app/game_host.h"

namespace rw {
// Loads every scene of the content, reports each problem with its file and
// object path, and returns how many scenes had problems, plus the number of
// problems in the games service's content (games_content_check.h).
int checkContent(const HostOptions& options, std::ostream& out);
}  // namespace rw
