#pragma once
// What the ground is made of, as a tyre feels it: how much of its grip the
// tyre keeps and how hard the ground drags at a rolling wheel.

#include <optional>
#include <string_view>

namespace rw::physics {

enum class SurfaceKind { Asphalt, Dirt, Grass, Sand, Snow };

struct Surface {
  SurfaceKind kind = SurfaceKind::Asphalt;
  float grip = 1.0f;                // share of the tyre's own grip
  float rollingResistance = 0.015f;  // drag on a rolling wheel, as a share of the weight on it
};

// The surface of each kind; ground nobody described is asphalt.
const Surface& surfaceOf(SurfaceKind kind);
// "asphalt", "dirt", "grass", "sand" or "snow"; nothing for any other name.
std::optional<SurfaceKind> surfaceNamed(std::string_view name);
const char* surfaceName(SurfaceKind kind);

}  // namespace rw::physics
