/*
 * Folds a triangle list into distinct vertices and indices by looking up each vertex's raw bytes
 * in a hash map.
 */
#include "platform/render/vertex_indexing.h"

#include <string_view>
#include <unordered_map>

namespace rw::render {
namespace {

static_assert(sizeof(Vertex) == 10 * sizeof(float), "a vertex has no padding bytes to compare");

// Stricter than comparing floats: 0.0 and -0.0 stay separate vertices.
std::string_view bytesOf(const Vertex& v) { return {reinterpret_cast<const char*>(&v), sizeof(Vertex)}; }

}  // namespace

IndexedVertices indexVertices(const std::vector<Vertex>& triangleList) {
  IndexedVertices out;
  out.indices.reserve(triangleList.size());
  // Keys view the input list, which outlives the map.
  std::unordered_map<std::string_view, uint32_t> seen;
  seen.reserve(triangleList.size());
  for (const Vertex& v : triangleList) {
    // A repeat keeps its first index, so A B C C B D gives 0 1 2 2 1 3.
    const auto [it, added] = seen.try_emplace(bytesOf(v), uint32_t(out.vertices.size()));
    if (added) out.vertices.push_back(v);
    out.indices.push_back(it->second);
  }
  return out;
}

}  // namespace rw::render
