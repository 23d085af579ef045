// An image's texture: loaded from its file on first use, or handed over at run time.

#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/texture.h"
#include "platform/ui/widgets.h"

namespace rw {

// The load is tried once: textureTried_ is set before loadTexture runs, so a file that cannot be
// read logs one line instead of one per call. With no engine running nothing is marked, and a
// later call can still load.
const Texture2D* Image::spriteTexture() const {
  if (!texture_ && !textureTried_ && !texture.empty() && Engine::exists()) {
    textureTried_ = true;
    std::string error;
    texture_ = loadTexture(Engine::current().config().contentDir, texture, textureReadable, &error);
    if (!texture_) logLine("ui: " + gameObject().path() + ": Image.texture: " + error);
  }
  return texture_.get();
}

// Marking the load as tried keeps a null handed over here from bringing the file's texture back.
void Image::setTexture(std::shared_ptr<const Texture2D> t) {
  texture_ = std::move(t);
  textureTried_ = true;
}

glm::vec4 Image::spritePixelRect() const {
  const Texture2D* t = spriteTexture();
  if (!t) return glm::vec4(0);
  // Without a positive width and height, spriteRect is ignored and the whole texture is used.
  if (spriteRect.z > 0 && spriteRect.w > 0) return spriteRect;
  return {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
}

void Image::checkContent(std::vector<std::string>& problems) const {
  if (texture.empty() || texture_) return;
  std::string error;
  if (!loadTexture(Engine::current().config().contentDir, texture, textureReadable, &error))
    problems.push_back("Image.texture: " + error);
}

}  // namespace rw
