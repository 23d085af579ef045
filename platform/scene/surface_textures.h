#pragma once
// The surface pictures scenes ask for by name ("textures/grass.png"), each
// given a small number the renderer keys its GL textures by. A name is
// checked once, when first asked for: a picture that is not there (or a path
// outside the content folder) logs one line naming the file and the object
// that asked, and gets kNoTexture, so the object keeps its flat colour.

#include <cstdint>
#include <functional>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rw {
class GameObject;
}

namespace rw::render {

using TextureId = uint32_t;
inline constexpr TextureId kNoTexture = 0;

class SurfaceTextures {
 public:
  explicit SurfaceTextures(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

  // `who` is the object that asks, named in the log line.
  TextureId id(std::string_view name, const GameObject& who);
  // The file of a texture; empty for kNoTexture or an unknown id.
  std::filesystem::path file(TextureId id) const;
  const std::string& name(TextureId id) const;

 private:
  std::filesystem::path contentDir_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, TextureId, NameHash, std::equal_to<>> byName_;
  std::vector<std::string> names_;  // by id - 1
};

}  // namespace rw::render
