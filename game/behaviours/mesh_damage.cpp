#include "game/behaviours/mesh_damage.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/behaviours/dent_pass.h"
#include "platform/engine/collision.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/vector_math.h"
#include "platform/physics/colliders.h"

namespace rw {

void MeshDamage::start() {
  meshfilters.clear();
  if (!optionalMeshList.empty()) {
    meshfilters = optionalMeshList;
  } else {
    // The object and its active descendants, in hierarchy order.
    std::vector<GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy()) continue;
      for (const auto& c : o->components()) {
        if (dynamic_cast<MeshFilter*>(c.get())) meshfilters.push_back({o->ref()});
      }
      for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
    }
  }
  sqrDemRange = demolutionRange * demolutionRange;
}

void MeshDamage::onCollisionEnter(const Collision& collision) {
  if (collision.other && collision.other->tag() == "Concrete") return;
  replaceMeshCollider();
  logLine("Collision Entered");
  glm::vec3 velocity = collision.relativeVelocity;
  velocity.y *= YforceDamp;
  const float speed = glm::length(velocity);
  if (collision.contacts.empty()) {
    OnMeshForce(transform().position(), 0.0f);  // nowhere to dent; the collider is still rebuilt
    return;
  }
  // Only the first contact counts. Its normal points from the other object
  // towards this one, so a head-on hit lines up with the way to the origin.
  const ContactPoint& first = collision.contacts.front();
  const glm::vec3 towardsOrigin = normalizedOrZero(transform().position() - first.point);
  const float alignment = glm::dot(first.normal, towardsOrigin);
  OnMeshForce(first.point, clamp01(speed * alignment / maxCollisionStrength));
}

void MeshDamage::OnMeshForce(glm::vec3 originPos, float force) {
  force = clamp01(force);
  for (const CompRef<MeshFilter>& ref : meshfilters) {
    if (MeshFilter* filter = ref.get()) dent(*filter, originPos, force);
  }
  replaceMeshCollider();
  gameObject().addComponent<MeshCollider>();
}

void MeshDamage::OnMeshForce(glm::vec4 originPosAndForce) {
  OnMeshForce(glm::vec3(originPosAndForce), originPosAndForce.w);
}

void MeshDamage::onMeshForceMessage(std::string_view text) {
  std::string numbers(text);
  for (char& c : numbers) {
    if (c == ',') c = ' ';
  }
  glm::vec4 value(0.0f);
  const char* at = numbers.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    const float read = std::strtof(at, &end);
    if (end == at || !std::isfinite(read)) {
      logLine("MeshDamage: " + gameObject().path() + ": OnMeshForce takes \"x y z force\", not \"" +
              std::string(text) + "\"; ignored");
      return;
    }
    value[i] = read;
    at = end;
  }
  OnMeshForce(value);
}

// Every vertex inside the radius moves away from the contact point (or, with
// impactDirManipulator, round towards the object's middle), by less the
// farther out it sits.
void MeshDamage::dent(MeshFilter& filter, glm::vec3 origin, float force) const {
  const Transform& part = filter.gameObject().transform();
  DentPass pass;
  // The scale is this object's own, not the part's: panels carry their size
  // in their vertices.
  pass.partToWorld = glm::mat3_cast(part.rotation());
  const glm::vec3 scale = transform().localScale();
  for (int axis = 0; axis < 3; ++axis) pass.partToWorld[axis] *= scale[axis];
  pass.partPosition = part.position();
  pass.middle = transform().position();
  pass.worldToObject = glm::inverse(transform().rotation());
  pass.origin = origin;
  pass.sqrRange = sqrDemRange;
  pass.reach = maxMoveDelta * force;
  pass.manipulator = impactDirManipulator;
  std::vector<glm::vec3> vertices = filter.vertices();
  // Nothing moved: the mesh is as it was, so it keeps sharing and is not sent again.
  if (!dentVertices(vertices, pass)) return;
  filter.setVertices(vertices);
  filter.recalculateBounds();
}

void MeshDamage::replaceMeshCollider() {
  for (const auto& c : gameObject().components()) {
    auto* collider = dynamic_cast<MeshCollider*>(c.get());
    if (collider && !collider->destroyQueued()) Engine::current().destroy(*collider);
  }
}

void MeshDamage::checkContent(std::vector<std::string>& problems) const {
  if (!std::isfinite(maxCollisionStrength) || maxCollisionStrength <= 0.0f)
    problems.push_back("maxCollisionStrength " + std::to_string(maxCollisionStrength) + " must be above 0");
  if (!std::isfinite(demolutionRange) || demolutionRange < 0.0f)
    problems.push_back("demolutionRange " + std::to_string(demolutionRange) + " must be 0 or more");
  if (!std::isfinite(maxMoveDelta)) problems.push_back("maxMoveDelta must be a number");
  for (size_t i = 0; i < optionalMeshList.size(); ++i) {
    if (!optionalMeshList[i].object) problems.push_back("optionalMeshList[" + std::to_string(i) + "] names no object");
  }
}

}  // namespace rw
