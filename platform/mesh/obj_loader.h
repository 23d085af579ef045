#pragma once
// Wavefront OBJ reading for the game's small meshes. Understands v (with an
// optional "r g b" colour after the position), vn, f (polygons, any of the
// v, v/t, v//n, v/t/n forms, negative indices), mtllib and usemtl; from .mtl
// files it takes Kd as the colour and d (or Tr) as its alpha. A vertex colour
// wins over the material's. Faces without normals get their flat face normal.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/mesh/vertex.h"

namespace rw::render {

// Fills *vertices with a triangle list. Returns false with "file:line: what"
// in *error for an unreadable file or a broken face; a missing .mtl or an
// unknown material is only logged, and its faces are white.
bool loadObj(const std::filesystem::path& file, std::vector<Vertex>* vertices, std::string* error);

}  // namespace rw::render
