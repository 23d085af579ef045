#pragma once
// What a scene shows, as settings the renderer reads: meshes with their look,
// cameras and particle bursts. These hold no GL state, so the game runs the
// same headless and windowed; the window's renderer draws them each frame.

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

// A mesh drawn at its object's transform. `mesh` is a procedural primitive
// ("box", "cylinder", "sphere", "ramp", "plane", "torus", "capsule") or an OBJ
// file under content/, e.g. "meshes/car_body.obj".
//
// A `texture` (a picture under content/, e.g. "textures/grass.png") lays its
// pattern over the colour, which stays the surface's average colour. It
// needs no texture coordinates in the mesh: "world" mapping repeats it every
// `textureScale` metres by world position, seen from the axis the surface
// faces most (ground, terrain, roads that bend); "object" mapping does the
// same in the object's own axes, so a road box's picture runs along it
// (x across, z along).
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  glm::vec4 color{1.0f};  // sRGB; alpha below 1 draws see-through
  float emissive = 0.0f;  // 1 glows at full colour
  bool castShadow = false;  // a soft shadow patch under the object (near the camera the sun's shadow map also has it)
  std::string texture;               // empty: flat colour
  glm::vec2 textureScale{4.0f};      // metres one repeat covers (across, along)
  std::string textureMapping = "world";  // "world" or "object"

  static void reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("emissive", &MeshRenderer::emissive)
        .field("castShadow", &MeshRenderer::castShadow)
        .field("texture", &MeshRenderer::texture)
        .field("textureScale", &MeshRenderer::textureScale)
        .field("textureMapping", &MeshRenderer::textureMapping);
  }
  void checkContent(std::vector<std::string>& problems) const override;
};

// A view into the scene. The enabled camera on an active object with the
// highest depth is the one the window shows. A layer cull distance above 0
// hides objects of that layer farther away than it; 0 leaves the layer to
// the far clip. Scenes do not list the distances on the camera: a component
// beside it hands the camera its layer table as the scene starts.
class Camera : public Component {
 public:
  static constexpr int kLayerCount = 32;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  int depth = 0;
  std::array<float, kLayerCount> layerCullDistances{};  // index = layer

  static void reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth);
  }
};

// A burst of particles thrown out from the object when it plays: at
// activation when `playOnAwake`, and on every `Play`.
class ParticleBurst : public Component {
 public:
  int count = 24;
  glm::vec4 color{1.0f, 0.85f, 0.3f, 1.0f};
  float speed = 6.0f;      // metres per second at launch
  float lifetime = 1.2f;   // seconds of scaled time
  float size = 0.25f;      // metres
  bool playOnAwake = true;

  static void reflect(TypeBuilder<ParticleBurst>& t) {
    t.field("count", &ParticleBurst::count)
        .field("color", &ParticleBurst::color)
        .field("speed", &ParticleBurst::speed)
        .field("lifetime", &ParticleBurst::lifetime)
        .field("size", &ParticleBurst::size)
        .field("playOnAwake", &ParticleBurst::playOnAwake)
        .op("Play", &ParticleBurst::Play);
  }

  void onEnable() override;
  void Play();
  // Scaled time of the last play; negative before the first.
  double playedAt() const { return playedAt_; }
  int plays() const { return plays_; }

 private:
  double playedAt_ = -1.0;
  int plays_ = 0;
};

}  // namespace rw
