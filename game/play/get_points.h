#pragma once
// Scoring hits of the jump levels on the object that touches them (the
// player's vehicle): each footballs, card, bottle, box, target, pipe or "vlc"
// object counts once (it is untagged), some are released or replaced, and a
// hit indicator shows for a second.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class GetPoints : public Component {
 public:
  static constexpr double kIndicatorSeconds = 1.0;

  ObjectRef foot;
  ObjectRef tri;
  ObjectRef vlc;
  ObjectRef hitTemplate;
  std::vector<ObjectRef> footballs;

  static void reflect(TypeBuilder<GetPoints>& t) {
    t.field("foot", &GetPoints::foot)
        .field("tri", &GetPoints::tri)
        .field("vlc", &GetPoints::vlc)
        .field("hitTemplate", &GetPoints::hitTemplate)
        .field("footballs", &GetPoints::footballs);
  }

  void start() override;
  void onTriggerEnter(GameObject& other) override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  // Shows `indicator`, untags `other` and starts the indicator's timer.
  void hit(GameObject& other, const ObjectRef& indicator);
  void replaceTarget(GameObject& targetObject);
  Routine off();
};

}  // namespace rw
