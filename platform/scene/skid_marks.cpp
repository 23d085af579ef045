/*
 * Turns ground points into a strip of quads and keeps them as one triangle list in world space.
 * extend remembers each trail's last point and edges and puts finished segments into a ring shared
 * by the trails, only flagging the mesh as dirty. lateUpdate then lets writeMesh drop the faded
 * segments and rebuild the vertices, so many calls to extend in a frame cost one rewrite. Ages are
 * measured on the engine clock, the same one that stamps a segment at birth.
 */
#include "platform/scene/skid_marks.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/mesh/vertex.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_view.h"

namespace rw {
namespace {

constexpr float kBreakDistance = 4.0f;     // metres between two points that cannot be one slide
constexpr double kRefreshSeconds = 0.25;   // how often fading marks are written again

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// A capacity of 0 or less gives 0: extend then still follows its trails but stores nothing.
size_t SkidMarks::limit() const { return size_t(std::clamp(capacity, 0, kMaxCapacity)); }

void SkidMarks::extend(int trail, glm::vec3 point, glm::vec3 normal, float strength) {
  if (trail < 0 || trail >= kTrails || !finite(point) || !finite(normal) || !std::isfinite(strength)) return;
  Trail& t = trails_[size_t(trail)];
  const float alpha = std::clamp(strength, 0.0f, 1.0f) * std::clamp(color.a, 0.0f, 1.0f);
  const float normalLength = glm::length(normal);
  const glm::vec3 up = normalLength > 1e-4f ? normal / normalLength : glm::vec3(0, 1, 0);
  // The stored point is lifted as well, so the distances below compare like with like.
  point += up * lift;
  // The restarted trail has no edges, so no segment bridges the gap.
  if (!t.started || glm::distance(point, t.point) > kBreakDistance) {
    t = Trail{true, false, point, {}, {}, alpha};
    return;
  }
  glm::vec3 along = point - t.point;
  // Only movement within the surface counts: a point that shifts along the normal lays nothing.
  along -= up * glm::dot(along, up);
  const float step = glm::length(along);
  // The trail is left as it was, so short moves add up: at a minStep of 0.35, straight moves of
  // 0.2 m lay a segment on every second call. The floor of 0.01 keeps the division below away from
  // zero when minStep is 0.
  if (step < std::max(minStep, 0.01f)) return;
  const glm::vec3 side = glm::normalize(glm::cross(up, along / step)) * (0.5f * std::max(width, 0.0f));
  // The first segment squares its starting edge to its own direction. Later ones start from the
  // edge the last one ended on, which keeps the strip closed through bends.
  if (!t.edged) {
    t.left = t.point + side;
    t.right = t.point - side;
  }
  const Segment segment{{t.left, t.right, point - side, point + side}, up, t.alpha, alpha,
                        Engine::current().clock().time()};
  const size_t most = limit();
  if (most > 0) {
    if (segments_.size() < most) {
      segments_.push_back(segment);
    } else {
      // Capacity may have been lowered since the last call, so the ring is cut and next_ brought
      // back into range before it is used as an index. With 3 places and next_ at 2, slot 2 is
      // overwritten and next_ wraps to 0.
      if (segments_.size() > most) segments_.resize(most);
      next_ %= most;
      segments_[next_] = segment;
      next_ = (next_ + 1) % most;
    }
    dirty_ = true;
  }
  t = Trail{true, true, point, point + side, point - side, alpha};
}

void SkidMarks::liftTrail(int trail) {
  if (trail >= 0 && trail < kTrails) trails_[size_t(trail)] = Trail{};
}

int SkidMarks::livingSegments() const {
  const double now = Engine::current().clock().time();
  int living = 0;
  for (const Segment& s : segments_) living += now - s.bornAt < lifetimeSeconds;
  return living;
}

void SkidMarks::awake() {
  dirty_ = true;
  writeMesh(Engine::current().clock().time());
}

// Trails are forgotten along with the marks, so a mark laid after enabling again does not join on
// to an old point.
void SkidMarks::onDisable() {
  segments_.clear();
  next_ = 0;
  trails_ = {};
  dirty_ = true;
}

void SkidMarks::lateUpdate() {
  const double now = Engine::current().clock().time();
  // Fading changes the mesh without any new segment, hence the timed rewrite while segments are
  // held.
  if (dirty_ || (!segments_.empty() && now - writtenAt_ >= kRefreshSeconds)) writeMesh(now);
}

void SkidMarks::writeMesh(double now) {
  render::SceneMeshes* meshes = render::SceneMeshes::current();
  const MeshRenderer* renderer = gameObject().getComponent<MeshRenderer>();
  // Both are set before the early returns, so without a mesh to write, the next try waits for a
  // new segment or the refresh interval instead of coming every frame.
  writtenAt_ = now;
  dirty_ = false;
  if (!meshes || !renderer) return;
  const render::MeshId mesh = meshes->instance(*renderer);
  if (mesh == render::kNoMesh) return;
  // Oldest first, so the marks that have faded away are a run at the front
  // and leave the ring: an idle scene soon writes nothing.
  if (next_ != 0 && next_ < segments_.size())
    std::rotate(segments_.begin(), segments_.begin() + long(next_), segments_.end());
  next_ = 0;
  const auto firstLiving = std::find_if(segments_.begin(), segments_.end(),
                                        [&](const Segment& s) { return now - s.bornAt < lifetimeSeconds; });
  segments_.erase(segments_.begin(), firstLiving);
  std::vector<render::Vertex> vertices;
  vertices.reserve(segments_.size() * 6);
  const glm::vec3 tone(color);
  const float fade = std::max(fadeSeconds, 1e-3f);
  for (const Segment& s : segments_) {
    const float left = float(lifetimeSeconds - (now - s.bornAt));
    // With a lifetime of 16 s and a fade of 6 s, a mark 13 s old has 3 s left and shows at half
    // its alpha.
    const float kept = std::clamp(left / fade, 0.0f, 1.0f);
    const float a0 = s.startAlpha * kept, a1 = s.endAlpha * kept;
    auto vertex = [&](int corner, float alpha) {
      vertices.push_back({s.corners[size_t(corner)], s.normal, glm::vec4(tone, alpha)});
    };
    // Corners run around the quad, so 0-1-2 and 0-2-3 share a diagonal and wind the same way.
    // Corners 0 and 1 carry the starting alpha, 2 and 3 the ending one.
    vertex(0, a0), vertex(1, a0), vertex(2, a1);
    vertex(0, a0), vertex(2, a1), vertex(3, a1);
  }
  meshes->setVertices(mesh, std::move(vertices));
}

void SkidMarks::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<MeshRenderer>()) problems.push_back("needs a MeshRenderer on the same object");
  if (capacity < 1 || capacity > kMaxCapacity)
    problems.push_back("capacity " + std::to_string(capacity) + " must lie in 1.." + std::to_string(kMaxCapacity));
  if (!(lifetimeSeconds > 0.0f) || !(fadeSeconds > 0.0f) || !(width > 0.0f))
    problems.push_back("lifetimeSeconds, fadeSeconds and width must be above 0");
  // A quaternion and its negative are the same rotation, so a w of either 1 or -1 means unturned.
  const Transform& t = gameObject().transform();
  if (glm::length(t.position()) > 1e-3f || glm::length(t.lossyScale() - glm::vec3(1.0f)) > 1e-3f ||
      std::abs(std::abs(t.rotation().w) - 1.0f) > 1e-4f)
    problems.push_back("must stand at the origin, unturned and unscaled: its marks are laid in world space");
}

}  // namespace rw
