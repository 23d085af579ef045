#pragma once
// The light, sky, fog and ground of a scene, as one optional component a
// scene may carry (the first active one counts). Without it a scene gets a
// clear midday over grass. Colours are sRGB. At `night` the sky shows stars
// and the lights meant for the dark (Light.nightOnly: headlights, lamps) shine.

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class SceneLook : public Component {
 public:
  bool sky = true;               // off: the fog colour fills the background
  bool ground = true;            // grass and earth to the horizon
  float groundHeight = 0.0f;     // world y of that ground
  glm::vec3 grass{0.33f, 0.56f, 0.22f};
  glm::vec3 grassDry{0.56f, 0.63f, 0.29f};
  glm::vec3 dirt{0.52f, 0.43f, 0.31f};
  float dirtAmount = 0.35f;      // 0 none .. 1 many bare patches
  glm::vec3 skyTop{0.24f, 0.49f, 0.86f};
  glm::vec3 skyHorizon{0.78f, 0.86f, 0.93f};
  glm::vec3 fogColor{0.78f, 0.86f, 0.93f};
  float fogStart = 60.0f;        // metres; the camera's far clip caps both
  float fogEnd = 420.0f;
  float cloudCover = 0.5f;
  glm::vec3 sunDirection{0.35f, 0.8f, -0.45f};  // towards the sun
  glm::vec3 sunColor{1.0f, 0.95f, 0.85f};
  glm::vec3 ambient{0.55f, 0.62f, 0.72f};
  bool night = false;
  std::string groundTexture;         // a surface picture over the ground, e.g. "textures/sand.png"
  float groundTextureScale = 4.0f;   // metres one repeat covers

  static void reflect(TypeBuilder<SceneLook>& t) {
    t.field("sky", &SceneLook::sky).field("ground", &SceneLook::ground).field("groundHeight", &SceneLook::groundHeight)
        .field("grass", &SceneLook::grass).field("grassDry", &SceneLook::grassDry).field("dirt", &SceneLook::dirt)
        .field("dirtAmount", &SceneLook::dirtAmount).field("skyTop", &SceneLook::skyTop)
        .field("skyHorizon", &SceneLook::skyHorizon).field("fogColor", &SceneLook::fogColor)
        .field("fogStart", &SceneLook::fogStart).field("fogEnd", &SceneLook::fogEnd)
        .field("cloudCover", &SceneLook::cloudCover).field("sunDirection", &SceneLook::sunDirection)
        .field("sunColor", &SceneLook::sunColor).field("ambient", &SceneLook::ambient)
        .field("night", &SceneLook::night).field("groundTexture", &SceneLook::groundTexture)
        .field("groundTextureScale", &SceneLook::groundTextureScale);
  }
  void checkContent(std::vector<std::string>& problems) const override;
};

}  // namespace rw
