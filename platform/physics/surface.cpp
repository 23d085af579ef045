#include "platform/physics/surface.h"

namespace rw::physics {
namespace {

struct Named {
  const char* name;
  Surface surface;
};

// Grip and rolling drag chosen so a car is plainly slower and looser off the road: on grass the
// same throttle gives a lower top speed, and sand nearly bogs it down. Packed snow drags little
// but grips least: a car slides on it, under brakes and in the bends.
constexpr Named kSurfaces[] = {
    {"asphalt", {SurfaceKind::Asphalt, 1.0f, 0.015f}},
    {"dirt", {SurfaceKind::Dirt, 0.8f, 0.05f}},
    {"grass", {SurfaceKind::Grass, 0.7f, 0.09f}},
    {"sand", {SurfaceKind::Sand, 0.6f, 0.2f}},
    {"snow", {SurfaceKind::Snow, 0.4f, 0.04f}},
};

}  // namespace

const Surface& surfaceOf(SurfaceKind kind) { return kSurfaces[static_cast<int>(kind)].surface; }

std::optional<SurfaceKind> surfaceNamed(std::string_view name) {
  for (const Named& n : kSurfaces) {
    if (name == n.name) return n.surface.kind;
  }
  return std::nullopt;
}

const char* surfaceName(SurfaceKind kind) { return kSurfaces[static_cast<int>(kind)].name; }

}  // namespace rw::physics
