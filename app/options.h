#pragma once
// The game's command line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rw {

struct Options {
  bool help = false;
  bool headless = false;
  bool checkContent = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> store;
  std::optional<std::filesystem::path> logFile;
  std::optional<std::filesystem::path> contentDir;
  std::optional<std::filesystem::path> demoDir;
  glm::ivec2 size{1280, 720};
  bool quiet = false;
  bool verbose = false;
  bool version = false;
  bool mute = false;
  bool noVsync = false;
};

// Parses argv; nullopt and a message naming the bad option.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
std::string usageText();
std::string versionText();

}  // namespace rw
