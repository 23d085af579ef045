#pragma once
// Turns a body's ShapeDescs into one Bullet collision shape. Internal to physics.

#include <memory>
#include <string_view>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/physics/shape_desc.h"

namespace rw::physics {

// Triangle data a mesh shape reads in place, so it must outlive the shape.
struct MeshData {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

// The root shape and everything it refers to. Members die in reverse order,
// so the root goes before its children and their triangle data. A static
// triangle mesh is shared by every body with the same triangles (a level's
// ground tiles), with its triangle data kept alive by whichever holds it.
struct BuiltShape {
  std::vector<std::unique_ptr<MeshData>> meshes;
  std::vector<std::shared_ptr<btCollisionShape>> children;
  std::shared_ptr<btCollisionShape> root;
  bool empty = true;  // no usable collider: the body touches nothing
  bool hasTriangleMesh = false;  // its contacts need smoothing over inner edges
};

// Smooths contacts with triangle meshes over their inner edges (a ball or box
// sliding over a flat mesh bumps at every seam without it). Bodies with a
// triangle mesh opt in with CF_CUSTOM_MATERIAL_CALLBACK; call once.
void installInternalEdgeSmoothing();

// A single shape at the body's origin is used as is; anything else goes into
// a compound. Bad shapes are logged under `where` and repaired or dropped.
// Meshes become triangle meshes when staticMesh, convex hulls otherwise;
// large boxes that are staticMesh become triangle meshes (see shape_builder.cpp).
BuiltShape buildShape(const std::vector<ShapeDesc>& shapes, bool staticMesh, std::string_view where);

}  // namespace rw::physics
