/*
 * Checks a scene look's values and appends one message per failed rule; no check stops the next,
 * so one call can report several problems.
 */
#include "platform/scene/scene_look.h"

#include <cmath>

namespace rw {

void SceneLook::checkContent(std::vector<std::string>& problems) const {
  // Written as a negated comparison so that NaN is reported too.
  if (!(fogEnd > fogStart)) problems.push_back("fogEnd must be beyond fogStart");
  if (!(glm::length(sunDirection) > 1e-4f)) problems.push_back("sunDirection must not be zero");
  if (cloudCover < 0.0f || cloudCover > 1.0f) problems.push_back("cloudCover must lie between 0 and 1");
  if (!groundTexture.empty() && !(groundTextureScale > 0.0f)) problems.push_back("groundTextureScale must be above 0");
}

}  // namespace rw
