#pragma once
// A content folder for one test: the game's fonts, sounds, prefabs and house adverts, and
// the scenes the test writes. Removed when the test ends.

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_host.h"

namespace rw::testing {

class TestContent {
 public:
  TestContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ridgeway-content-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    const std::filesystem::path game = RIDGEWAY_CONTENT_DIR;
    for (const char* part : {"fonts", "sounds", "prefabs", "ads", "games", "textures"}) {
      if (std::filesystem::exists(game / part)) std::filesystem::create_directory_symlink(game / part, dir_ / part);
    }
    std::filesystem::create_directories(dir_ / "scenes");
  }
  ~TestContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TestContent(const TestContent&) = delete;
  TestContent& operator=(const TestContent&) = delete;

  void addScene(const std::string& file, const std::string& json) {
    std::ofstream(dir_ / "scenes" / file) << json;
  }
  const std::filesystem::path& dir() const { return dir_; }

  HostOptions host() const {
    HostOptions options;
    options.contentDir = dir_;
    return options;
  }

 private:
  std::filesystem::path dir_;
};

// Windows in tests draw into memory with Mesa's software GL, and make no sound.
// Mesa's driver stays loaded to the end, so the leak checker can tell its
// lifelong allocations (see mesa_leaks.cpp) from the game's.
inline void useOffscreenWindows() {
  for (const char* driver : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace rw::testing
