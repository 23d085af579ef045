/*
 * Turns picture names into small ids and back. id() looks a name up in a map, and on first sight
 * checks the path and the file, then stores the outcome; file() and name() index the accepted
 * names by id.
 */
#include "platform/scene/surface_textures.h"

#include <system_error>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace rw::render {
namespace {

bool insideContent(const std::filesystem::path& path) {
  // A root name is refused separately because on Windows a path such as C:a.png has one without
  // being absolute.
  if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

const std::string kNone;

}  // namespace

TextureId SurfaceTextures::id(std::string_view name, const GameObject& who) {
  if (name.empty()) return kNoTexture;
  if (auto found = byName_.find(name); found != byName_.end()) return found->second;
  const std::string key(name);
  const std::filesystem::path relative(key);
  TextureId id = kNoTexture;
  std::error_code error;
  if (!insideContent(relative)) {
    logLine("render: MeshRenderer.texture \"" + key + "\" of " + who.path() +
            " must be a path inside the content folder, such as textures/grass.png; drawn in its flat colour");
  } else if (!std::filesystem::is_regular_file(contentDir_ / relative, error)) {
    logLine("render: texture " + (contentDir_ / relative).string() + " (MeshRenderer.texture of " + who.path() +
            ") is missing; drawn in its flat colour");
  } else {
    names_.push_back(key);
    // Taken after the push, so the first picture gets 1 and 0 stays kNoTexture.
    id = TextureId(names_.size());
  }
  // Failures are stored too, so a bad name logs once and is not looked for on disk again.
  byName_.emplace(key, id);
  return id;
}

std::filesystem::path SurfaceTextures::file(TextureId id) const {
  if (id == kNoTexture || id > names_.size()) return {};
  return contentDir_ / names_[id - 1];
}

const std::string& SurfaceTextures::name(TextureId id) const {
  return id == kNoTexture || id > names_.size() ? kNone : names_[id - 1];
}

}  // namespace rw::render
