#pragma once
// Frees parsed scene descriptions off the game's thread: a level's takes
// about as long to free as to build its objects from, and nothing needs to
// wait for it. One at a time; the last one is waited for on destruction.

#include <memory>
#include <thread>

namespace rw {

struct PreparedScene;

class SceneDisposal {
 public:
  SceneDisposal() = default;
  ~SceneDisposal();
  SceneDisposal(const SceneDisposal&) = delete;
  SceneDisposal& operator=(const SceneDisposal&) = delete;

  void dispose(std::unique_ptr<PreparedScene> scene);

 private:
  std::thread worker_;
};

}  // namespace rw
