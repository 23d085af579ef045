#pragma once
// Marks laid on the ground along a few trails (a car's tyres while they
// slide), drawn as one see-through mesh: the MeshRenderer on the same object
// shows a copy of its mesh that this rewrites, so every mark of every trail is
// one draw. The marks are a ring of at most `capacity` segments; the oldest
// goes when a new one needs its place, and each fades out over the last
// `fadeSeconds` of its `lifetimeSeconds` of scaled time.
//
// The vertices are in world space, so the object must stand at the origin,
// unturned and unscaled (a root object of the scene, not a child of a car).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class SkidMarks : public Component {
 public:
  static constexpr int kTrails = 8;
  static constexpr int kMaxCapacity = 8192;

  int capacity = 2048;            // segments kept over all trails
  float width = 0.28f;            // metres across a mark
  float lifetimeSeconds = 16.0f;  // how long a mark lies
  float fadeSeconds = 6.0f;       // the last part of its life over which it fades away
  glm::vec4 color{0.05f, 0.05f, 0.05f, 0.75f};  // sRGB; alpha is a mark laid at full strength
  float lift = 0.03f;             // metres over the ground, so the road does not cover it
  float minStep = 0.35f;          // metres a trail moves before it lays the next segment

  static void reflect(TypeBuilder<SkidMarks>& t) {
    t.field("capacity", &SkidMarks::capacity)
        .field("width", &SkidMarks::width)
        .field("lifetimeSeconds", &SkidMarks::lifetimeSeconds)
        .field("fadeSeconds", &SkidMarks::fadeSeconds)
        .field("color", &SkidMarks::color)
        .field("lift", &SkidMarks::lift)
        .field("minStep", &SkidMarks::minStep);
  }

  // Draws trail `trail` (0..kTrails-1) on to `point` on ground facing
  // `normal`, at `strength` 0..1 (how dark). The first point after a lift
  // only starts the trail; a point too far from the last one starts it again.
  void extend(int trail, glm::vec3 point, glm::vec3 normal, float strength);
  // The trail leaves the ground: the next extend starts a new mark.
  void liftTrail(int trail);
  // Segments still showing at the engine's current time.
  int livingSegments() const;

  void awake() override;
  void onDisable() override;
  void lateUpdate() override;
  void checkContent(std::vector<std::string>& problems) const override;

 private:
  struct Segment {
    std::array<glm::vec3, 4> corners;  // left and right where it starts, right and left where it ends
    glm::vec3 normal;
    float startAlpha;
    float endAlpha;
    double bornAt;
  };
  struct Trail {
    bool started = false;  // a point is known
    bool edged = false;    // and its two edges
    glm::vec3 point{0.0f};
    glm::vec3 left{0.0f};
    glm::vec3 right{0.0f};
    float alpha = 0.0f;
  };
  size_t limit() const;
  void writeMesh(double now);

  std::vector<Segment> segments_;
  size_t next_ = 0;
  std::array<Trail, kTrails> trails_{};
  bool dirty_ = true;
  double writtenAt_ = -1.0;
};

}  // namespace rw
