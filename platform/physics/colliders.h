#pragma once
// The shapes of physics bodies. A collider belongs to the Rigidbody on its own
// object or, failing that, on the nearest parent that has one; a collider with
// no Rigidbody above it is a static body of its own object. Sizes are in the
// object's local units: the object's world scale scales them, and `center`
// offsets the shape from the object's origin.
//
// A trigger collider reports overlaps (onTriggerEnter) and stops nothing. A
// collider counts while it is enabled and its object is active in the
// hierarchy; settings changed at run time take effect at the next step.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

namespace physics {
struct ShapeDesc;
}

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};

  void onEnable() override;
  void onDisable() override;

  // The shape in the collider object's space with its world scale applied;
  // false when it cannot be built (the reason is in *problem).
  virtual bool describe(glm::vec3 worldScale, physics::ShapeDesc& shape, std::string* problem) const = 0;
  // The size settings, so a change to them rebuilds the body.
  virtual glm::vec4 sizeKey() const = 0;
  // Bumped whenever the shape changes through a call rather than a setting.
  uint64_t shapeRevision() const { return shapeRevision_; }

 protected:
  template <class T>
  static void reflectCollider(TypeBuilder<T>& t) {
    t.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
        .field("center", static_cast<glm::vec3 T::*>(&Collider::center));
  }
  void shapeChanged();

 private:
  uint64_t shapeRevision_ = 0;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  static void reflect(TypeBuilder<BoxCollider>& t) {
    reflectCollider(t);
    t.field("size", &BoxCollider::size);
  }
  bool describe(glm::vec3 worldScale, physics::ShapeDesc& shape, std::string* problem) const override;
  glm::vec4 sizeKey() const override { return glm::vec4(size, 0.0f); }
  void checkContent(std::vector<std::string>& problems) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // scaled by the largest axis of the world scale

  static void reflect(TypeBuilder<SphereCollider>& t) {
    reflectCollider(t);
    t.field("radius", &SphereCollider::radius);
  }
  bool describe(glm::vec3 worldScale, physics::ShapeDesc& shape, std::string* problem) const override;
  glm::vec4 sizeKey() const override { return glm::vec4(radius, 0.0f, 0.0f, 0.0f); }
  void checkContent(std::vector<std::string>& problems) const override;
};

// Upright along the object's y axis; `height` is tip to tip.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // scaled by the larger of the x and z scales
  float height = 2.0f;  // scaled by the y scale

  static void reflect(TypeBuilder<CapsuleCollider>& t) {
    reflectCollider(t);
    t.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
  }
  bool describe(glm::vec3 worldScale, physics::ShapeDesc& shape, std::string* problem) const override;
  glm::vec4 sizeKey() const override { return glm::vec4(radius, height, 0.0f, 0.0f); }
  void checkContent(std::vector<std::string>& problems) const override;
};

// The triangles of a mesh: exact on a static body, their convex hull on a
// Rigidbody. `mesh` takes the names MeshRenderer does ("box", "ramp",
// "meshes/rock.obj", ...); empty means the object's current mesh as it is
// when the body is built: its MeshFilter's, else its MeshRenderer's (reshaped
// at run time, if the mesh source knows it), and on an object with neither
// (a car made of panels) the MeshFilters of its body's parts together, placed
// where they sit under it. Objects that only draw (wheels, lights) have no
// MeshFilter and stay out.
class MeshCollider : public Collider {
 public:
  std::string mesh;

  // Where the current triangles of an object's MeshRenderer come from, for
  // colliders with an empty `mesh`: fills `triangles` (object space, three
  // positions a triangle) and returns true, or returns false to fall back to
  // the renderer's mesh name. Set once by whoever keeps the game's meshes.
  using MeshSource = std::function<bool(const GameObject& object, std::vector<glm::vec3>& triangles)>;
  static void setMeshSource(MeshSource source);

  static void reflect(TypeBuilder<MeshCollider>& t) {
    reflectCollider(t);
    t.field("mesh", &MeshCollider::mesh);
  }

  // Replaces the named mesh with these triangles (object space, three
  // positions a triangle), for meshes reshaped at run time; an empty list
  // goes back to the named mesh.
  void setTriangles(std::vector<glm::vec3> triangles);
  const std::vector<glm::vec3>& triangles() const { return triangles_; }
  // The mesh name in use: `mesh`, or the MeshRenderer's when `mesh` is empty.
  std::string meshName() const;

  bool describe(glm::vec3 worldScale, physics::ShapeDesc& shape, std::string* problem) const override;
  glm::vec4 sizeKey() const override { return glm::vec4(0.0f); }
  void checkContent(std::vector<std::string>& problems) const override;

 private:
  std::vector<glm::vec3> triangles_;
};

}  // namespace rw
