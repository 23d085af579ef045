#pragma once
// Crash dents: when the object's body hits something, the meshes that make up
// its look are pushed in around the contact point, deeper the harder the hit,
// and its mesh collider is rebuilt from the dented shape. Dents accumulate
// for the life of the object; nothing restores them.
//
// Driven only by the collision notification and by OnMeshForce, which any
// code or a scene message may call to dent directly.

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/scene/mesh_filter.h"

namespace rw {

class MeshDamage : public Component {
 public:
  float maxMoveDelta = 1.0f;           // local units a vertex moves at the contact point at full strength
  float maxCollisionStrength = 50.0f;  // impact value at and above which the strength is 1
  float YforceDamp = 0.1f;             // on the vertical part of the relative velocity
  float demolutionRange = 0.5f;        // world units around the contact point that move
  float impactDirManipulator = 0.0f;   // 0 away from the contact, 1 horizontally towards the origin
  std::vector<CompRef<MeshFilter>> optionalMeshList;  // empty: every MeshFilter of the object and below

  static void reflect(TypeBuilder<MeshDamage>& t) {
    t.field("maxMoveDelta", &MeshDamage::maxMoveDelta)
        .field("maxCollisionStrength", &MeshDamage::maxCollisionStrength)
        .field("YforceDamp", &MeshDamage::YforceDamp)
        .field("demolutionRange", &MeshDamage::demolutionRange)
        .field("impactDirManipulator", &MeshDamage::impactDirManipulator)
        .field("optionalMeshList", &MeshDamage::optionalMeshList)
        .op("OnMeshForce", &MeshDamage::onMeshForceMessage);
  }

  void start() override;
  void onCollisionEnter(const Collision& collision) override;
  void checkContent(std::vector<std::string>& problems) const override;

  // Dents every mesh of the set around the world point `originPos` with
  // strength `force` (clamped to 0..1), then replaces the mesh collider.
  void OnMeshForce(glm::vec3 originPos, float force);
  // The form for scene messages: x, y, z the origin, w the force.
  void OnMeshForce(glm::vec4 originPosAndForce);
  // The message as text, "x y z w" (commas allowed); a malformed one is logged and ignored.
  void onMeshForceMessage(std::string_view originPosAndForce);

 private:
  void dent(MeshFilter& filter, glm::vec3 origin, float force) const;
  void replaceMeshCollider();

  std::vector<CompRef<MeshFilter>> meshfilters;  // the deformation set, fixed at Start
  float sqrDemRange = 0.0f;                      // demolutionRange squared, fixed at Start
};

}  // namespace rw
