#pragma once
// Meshes made dense enough to reshape: a car panel dented at run time needs
// vertices every few centimetres, where a drawn box needs only its corners.
// Sizes are baked into the vertices, so the panel's object keeps unit scale.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/mesh/vertex.h"

namespace rw::render {

// Finer cells than this are refused: a typo in the content must not ask for
// millions of vertices.
inline constexpr float kMinCellSize = 0.02f;

// A box of `size` metres centred on the origin, each face a grid of cells at
// most `cellSize` on a side (0: one cell a face). Faces that meet split their
// common edge alike, so a reshaped box stays closed.
std::vector<Vertex> gridBox(glm::vec3 size, float cellSize);

// `vertices` stretched by `size` along the axes; normals follow.
std::vector<Vertex> stretched(const std::vector<Vertex>& vertices, glm::vec3 size);

// Every triangle cut into n x n smaller ones, with one n for the whole mesh
// (so triangles that share an edge split it alike and the surface stays
// closed), the smallest that brings every edge to at most `cellSize`.
// Normals and colours are interpolated across each triangle.
std::vector<Vertex> subdivided(const std::vector<Vertex>& vertices, float cellSize);

}  // namespace rw::render
