#pragma once
// The procedural shapes the content builds its scenes from. Each fits the unit
// cube centred on the origin (the plane lies in it at y = 0), white, with
// outward normals: flat on planar faces, smooth on curved ones.

#include <vector>

#include "platform/mesh/vertex.h"

namespace rw::render::primitives {

std::vector<Vertex> box();
// Axis along y.
std::vector<Vertex> cylinder(int segments = 24);
std::vector<Vertex> sphere(int segments = 24, int rings = 16);
// A jump ramp: flat bottom, upright back at +z, slope rising from z = -0.5
// (height 0) to z = +0.5 (full height); the car drives up it along +z.
std::vector<Vertex> ramp();
// Facing +y, 1 x 1 in x and z.
std::vector<Vertex> plane();
// Ring in the xz plane around the y axis: outer diameter 1, tube diameter `tube`.
std::vector<Vertex> torus(float tube = 0.2f, int segments = 32, int sides = 16);
// Axis along y: 1 tall, 0.5 across (a pill, in the proportions of a 1 x 2 capsule).
std::vector<Vertex> capsule(int segments = 24, int rings = 16);

}  // namespace rw::render::primitives
