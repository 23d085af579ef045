#pragma once
// Where the physics keeps its prepared collision meshes between runs (see
// mesh_shape_cache.h): set once by the game's host. Process-wide.

#include <filesystem>

namespace rw::physics {

// Empty (the default) keeps nothing: every mesh is prepared afresh.
void setMeshShapeCacheFolder(std::filesystem::path folder);
std::filesystem::path meshShapeCacheFolder();

}  // namespace rw::physics
