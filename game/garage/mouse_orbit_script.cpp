#include "game/garage/mouse_orbit_script.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace rw {

namespace {

// A normalised linear blend along the shorter way round.
glm::quat blend(glm::quat from, glm::quat to, float fraction) {
  if (glm::dot(from, to) < 0.0f) to = -to;
  glm::quat q = from * (1.0f - fraction) + to * fraction;
  return glm::normalize(q);
}

// Turns the object's rigid body, if it has one, away from collisions. The
// body is found by name, so this works wherever the physics provides it.
void freezeBodyRotation(GameObject& object) {
  Component* body = object.getComponent("Rigidbody");
  if (!body) return;
  const FieldDesc* field = body->type().field("freezeRotation");
  if (!field || field->type->kind != FieldKind::Bool) return;
  *static_cast<bool*>(field->address(body)) = true;
}

}  // namespace

void MouseOrbitScript::start() {
  x = headingDegrees(transform().rotation());
  y = pitchDegrees(transform().rotation());
  HandleDragEvent();
  freezeBodyRotation(gameObject());
  engine().clock().setTimeScale(1.0);
}

// The relay outlives no one: each listener finds this component again through
// its object's handle, so a listener of a destroyed camera does nothing.
void MouseOrbitScript::HandleDragEvent() {
  auto* relay = engine().findComponent<DragRelay>();
  if (!relay) return;
  ObjectRef self = gameObject().ref();
  relay->addDragListener([self](const PointerEvent& e) {
    if (GameObject* o = self.get()) {
      if (auto* orbit = o->getComponent<MouseOrbitScript>()) orbit->OnPointerDrag(e);
    }
  });
  relay->addEndDragListener([self](const PointerEvent& e) {
    if (GameObject* o = self.get()) {
      if (auto* orbit = o->getComponent<MouseOrbitScript>()) orbit->OnEndDrag(e);
    }
  });
}

void MouseOrbitScript::OnPointerDrag(const PointerEvent&) {
  logLine("Drag");
  isDrag = true;
}

void MouseOrbitScript::OnEndDrag(const PointerEvent&) { isDrag = false; }

float MouseOrbitScript::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void MouseOrbitScript::update() {
  if (!isDrag) {
    x += kIdleDegreesPerFrame;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
  } else {
    const Input& input = engine().input();
    x += input.axis("Mouse X") * xSpeed * kDragGain;
    y -= input.axis("Mouse Y") * ySpeed * kDragGain;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
  }
  rotation = eulerDegrees(y, x, 0.0f);
  const GameObject* orbited = target.get();
  const glm::vec3 centre = orbited ? orbited->transform().position() : glm::vec3(0.0f);
  position = rotation * glm::vec3(0.0f, 0.0f, -distance) + centre;

  const float fraction = std::clamp(lerpSpeed * static_cast<float>(engine().clock().deltaTime()), 0.0f, 1.0f);
  Transform& t = transform();
  t.setRotation(blend(t.rotation(), rotation, fraction));
  t.setPosition(t.position() + (position - t.position()) * fraction);
}

}  // namespace rw
