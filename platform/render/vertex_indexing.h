#pragma once
// A triangle list as unique vertices and the indices that rebuild it, so
// the GL shades a vertex that several triangles share once rather than once
// per triangle (Mesa's software renderer does that vertex work on the thread
// that draws).

#include <cstdint>
#include <vector>

#include "platform/mesh/vertex.h"

namespace rw::render {

struct IndexedVertices {
  std::vector<Vertex> vertices;   // each one once, in the order first met
  std::vector<uint32_t> indices;  // three a triangle, in the list's order
};

// Vertices count as one only when every byte of them is the same.
IndexedVertices indexVertices(const std::vector<Vertex>& triangleList);

}  // namespace rw::render
