/*
 * Checks at start that the texture's pixels can be read, then judges each tap by converting the
 * screen point to a local point, to a place within the sprite, and to texture coordinates whose
 * alpha decides.
 */
#include "game/behaviours/alpha_button_click_mask.h"

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui_system.h"

namespace rw {

void AlphaButtonClickMask::start() {
  Image* image = gameObject().getComponent<Image>();
  _image.object = image ? gameObject().ref() : ObjectRef{};
  const Texture2D* texture = image ? image->spriteTexture() : nullptr;
  if (!texture) {
    logLine(kNeedsTexture);
    return;
  }
  std::vector<glm::vec4> pixels;
  std::string error;
  // The pixels are discarded; the read only proves that access works.
  if (!texture->GetPixels(&pixels, &error)) {
    logLine(error);
    logLine(kNeedsTexture);
    return;
  }
  readable_ = true;
}

bool AlphaButtonClickMask::IsRaycastLocationValid(glm::vec2 sp, const Camera* eventCamera) const {
  // A mask that could not read its texture leaves the image taking taps as a
  // plain image would, so the button still works.
  const Image* image = _image.get();
  const Texture2D* texture = image ? image->spriteTexture() : nullptr;
  UiSystem* ui = engine().findService<UiSystem>();
  if (!readable_ || !texture || !ui) return true;
  glm::vec2 l;
  if (!ui->screenPointToLocalPointInRectangle(gameObject(), sp, eventCamera, &l)) return true;
  const glm::vec4 rect = ui->rectOf(gameObject());
  // Prevents a division by zero below; the negated form also rejects NaN.
  if (!(rect.z > 0) || !(rect.w > 0)) return false;
  // With the pivot at the top right, local x runs from -width to 0: at width 200, x = -50 gives
  // 0.75 of the way across.
  const glm::vec2 n{l.x / rect.z + 1.0f, l.y / rect.w + 1.0f};
  const glm::vec4 sprite = image->spritePixelRect();
  const float u = (sprite.x + n.x * sprite.z) / static_cast<float>(texture->width());
  const float v = (sprite.y + n.y * sprite.w) / static_cast<float>(texture->height());
  return texture->GetPixelBilinear(u, v).a > kAlphaThreshold;
}

}  // namespace rw
