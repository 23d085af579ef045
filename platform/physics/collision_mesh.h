#pragma once
// Collision geometry for the mesh names MeshRenderer takes: the procedural
// primitives (the same triangles the renderer draws) and OBJ files under the
// content folder. Triangle lists are read once per name and kept.

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace rw::physics {

// The names that are primitives rather than files.
bool isPrimitiveMesh(const std::string& name);

// Object-space triangles of the named mesh, three positions a triangle;
// nullptr with *error set for an unknown primitive or an unreadable file.
// "capsule" has no triangles (it collides as a true capsule): it returns an
// empty list.
const std::vector<glm::vec3>* meshTriangles(const std::string& name, const std::filesystem::path& contentDir,
                                            std::string* error);

}  // namespace rw::physics
