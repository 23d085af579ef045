/*
 * Reacts to the tags of objects touched by trigger or collision: it shows an indicator, clears the
 * tag, and for some tags releases bodies or swaps the object. A routine then hides all three
 * indicators together.
 */
#include "game/play/get_points.h"

#include "game/play/bodies.h"
#include "game/shared/scene_access.h"
#include "platform/engine/collision.h"
#include "platform/engine/engine.h"

namespace rw {

namespace {
constexpr const char* kUntagged = "Untagged";
}

void GetPoints::start() {
  // Despite its name, footballs holds the objects tagged "cards", gathered once so that one "card"
  // touch can release them all.
  footballs.clear();
  for (GameObject* card : engine().findAllWithTag("cards")) footballs.push_back(card->ref());
}

void GetPoints::hit(GameObject& other, const ObjectRef& indicator) {
  setActive(indicator, true);
  // Clearing the tag makes a hit count once: later contacts match no branch.
  other.setTag(kUntagged);
  startRoutine(off());
}

void GetPoints::onTriggerEnter(GameObject& other) {
  if (other.tag() == "football") {
    setActive(foot, true);
    makeDynamic(bodyOf(other));
    other.setTag(kUntagged);
    startRoutine(off());
  }
  if (other.tag() == "card") {
    setActive(foot, true);
    other.setTag(kUntagged);
    for (const ObjectRef& card : footballs) {
      if (GameObject* o = card.get()) makeDynamic(bodyOf(*o));
    }
    startRoutine(off());
  }
  if (other.tag() == "cards") hit(other, foot);
}

void GetPoints::onCollisionEnter(const Collision& collision) {
  GameObject* other = collision.other;
  if (!other) return;
  if (other->tag() == "football") hit(*other, foot);
  if (other->tag() == "bottle") hit(*other, tri);
  if (other->tag() == "vlc") hit(*other, vlc);
  if (other->tag() == "box") hit(*other, tri);
  if (other->tag() == "target") {
    setActive(tri, true);
    replaceTarget(*other);
    other->setTag(kUntagged);
    startRoutine(off());
  }
  if (other->tag() == "pipe") hit(*other, tri);
}

void GetPoints::replaceTarget(GameObject& targetObject) {
  targetObject.setActive(false);
  GameObject* templ = hitTemplate.get();
  if (!templ) return;
  // The template itself is moved to the target's place and keeps its own rotation, which the copy
  // takes over. Without a template the target just disappears.
  templ->transform().setPosition(targetObject.transform().position());
  engine().instantiate(*templ, templ->transform().position(), templ->transform().rotation());
}

Routine GetPoints::off() {
  co_await seconds(kIndicatorSeconds);
  setActive(foot, false);
  setActive(tri, false);
  setActive(vlc, false);
}

}  // namespace rw
