#pragma once
// Where the progress store commits on this platform. On the desktop a thread
// of the store's own writes the file. A browser has no threads and keeps
// files in memory: there each batch is committed at once on the game's
// thread, and after each commit the page copies the store's folder into its
// persistent storage (IndexedDB), one copy after the other in the order
// committed. The page mounts that folder and reads it back before the game
// starts (web/shell.html).

#include <functional>

namespace rw::storage {

struct CommitPlace {
  bool ownThread = true;  // false: each batch is committed as it is written, on the caller's thread
  // After every commit that reached the file, on the committing thread.
  std::function<void()> afterCommit;
};

CommitPlace platformCommitPlace();

}  // namespace rw::storage
