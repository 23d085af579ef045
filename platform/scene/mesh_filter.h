#pragma once
// The mesh data of an object, for code that reshapes it at run time (a car
// body dented in a crash). It shapes the mesh its object's MeshRenderer names:
// `size` is baked into the vertices, so the object itself keeps unit scale,
// and `cellSize` cuts the faces into cells small enough to bend.
//
// Objects that share a model share its mesh until one of them writes: the
// first write gives that object a copy of its own, so the others stay as they
// were. The renderer draws the filter's mesh and uploads it again only after a
// write; physics builds mesh colliders from it.
//
// Without the game's meshes (SceneMeshes) every read is empty and every write
// is ignored.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/mesh/vertex.h"

namespace rw {

class MeshFilter : public Component {
 public:
  glm::vec3 size{1.0f};   // metres along the object's axes
  float cellSize = 0.0f;  // metres; 0 keeps the mesh's own triangles

  static void reflect(TypeBuilder<MeshFilter>& t) {
    t.field("size", &MeshFilter::size).field("cellSize", &MeshFilter::cellSize);
  }

  // What the object shows now: its own copy once written, else the shared
  // shaped mesh; kNoMesh when there is no mesh to shape.
  render::MeshId mesh() const;
  bool hasOwnMesh() const;

  // A copy of the vertex positions in object space, three a triangle.
  std::vector<glm::vec3> vertices() const;
  size_t vertexCount() const;
  // Writes every position back (the list must be as long as vertices());
  // the bounds stay until recalculateBounds.
  void setVertices(const std::vector<glm::vec3>& positions);
  void recalculateBounds();
  render::Aabb bounds() const;

  void checkContent(std::vector<std::string>& problems) const override;
};

}  // namespace rw
