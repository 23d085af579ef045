#pragma once
// The content checker's look at the games service: its catalogue reads
// cleanly, each achievement's icon is one of the UI's pictures, and every
// OrvelManager of every scene names a leaderboard and achievements the
// catalogue has.

#include <iosfwd>

namespace rw {
class GameHost;
// Writes each problem on a line of its own; returns how many there were.
int checkGamesContent(GameHost& host, std::ostream& out);
}  // namespace rw
