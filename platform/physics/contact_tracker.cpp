#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/body_record.h"
#include "platform/physics/bullet_math.h"

namespace rw::physics {
namespace {

// A solid contact begins once the surfaces are within this gap: resting
// bodies hover around zero, and Bullet keeps points up to 2 cm apart, which
// gives the pair room to jitter without ending and beginning again.
constexpr btScalar kCollisionBeginGap = 0.005f;
// A pair that loses every contact point for fewer steps than this is still
// touching: a ball resting where triangles or tiles meet, or a box sliding
// over a seam, loses its points for a step now and then without leaving.
constexpr int kEndAfterMissedSteps = 3;

struct PairManifold {
  uint64_t key;
  const btPersistentManifold* manifold;
};

uint64_t pairKey(uint32_t slotA, uint32_t slotB) {
  return (uint64_t{std::min(slotA, slotB)} << 32) | std::max(slotA, slotB);
}

bool hasBegun(const btPersistentManifold& manifold, bool trigger) {
  const btScalar gap = trigger ? btScalar(0) : kCollisionBeginGap;
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    if (manifold.getContactPoint(i).getDistance() <= gap) return true;
  }
  return false;
}

void addPoints(const btPersistentManifold& manifold, const BodyRecord& a, Contact& contact) {
  // Bullet's normal lies on body1 and points at body0.
  const btScalar towardsB = recordOf(manifold.getBody0()) == &a ? -1.0f : 1.0f;
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    const btManifoldPoint& point = manifold.getContactPoint(i);
    contact.points.push_back(toGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f));
    contact.normals.push_back(toGlm(point.m_normalWorldOnB * towardsB));
  }
}

}  // namespace

void ContactTracker::update(btCollisionDispatcher& dispatcher, std::vector<Contact>& began) {
  std::vector<PairManifold> pairs;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0) continue;
    const BodyRecord* a = recordOf(manifold->getBody0());
    const BodyRecord* b = recordOf(manifold->getBody1());
    if (!a || !b) continue;
    pairs.push_back({pairKey(a->id.index, b->id.index), manifold});
  }
  // Compound shapes give one manifold per child pair: group them by pair.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const PairManifold& l, const PairManifold& r) { return l.key < r.key; });

  const auto wasTouching = [this](uint64_t key) {
    auto it = std::lower_bound(touching_.begin(), touching_.end(), key,
                               [](const Touching& t, uint64_t k) { return t.key < k; });
    return it != touching_.end() && it->key == key;
  };
  std::vector<Touching> touching;
  touching.reserve(pairs.size() + touching_.size());
  for (size_t first = 0; first < pairs.size();) {
    size_t last = first;
    while (last < pairs.size() && pairs[last].key == pairs[first].key) ++last;
    const uint64_t key = pairs[first].key;
    const btPersistentManifold& lead = *pairs[first].manifold;
    const BodyRecord* one = recordOf(lead.getBody0());
    const BodyRecord* other = recordOf(lead.getBody1());
    const BodyRecord& a = one->id.index < other->id.index ? *one : *other;
    const BodyRecord& b = &a == one ? *other : *one;
    const bool trigger = a.trigger || b.trigger;

    if (wasTouching(key)) {
      touching.push_back({key, 0});
    } else {
      bool begun = false;
      for (size_t i = first; i < last && !begun; ++i) begun = hasBegun(*pairs[i].manifold, trigger);
      if (begun) {
        touching.push_back({key, 0});
        Contact contact;
        contact.a = a.id;
        contact.b = b.id;
        contact.trigger = trigger;
        contact.relativeVelocity = b.velocityBeforeStep - a.velocityBeforeStep;
        for (size_t i = first; i < last; ++i) addPoints(*pairs[i].manifold, a, contact);
        began.push_back(std::move(contact));
      }
    }
    first = last;
  }
  // Pairs without points this step hold on for a few steps before they end.
  const size_t present = touching.size();
  for (const Touching& old : touching_) {
    const auto begin = touching.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(present);
    const bool seen = std::binary_search(begin, end, old, [](const Touching& l, const Touching& r) { return l.key < r.key; });
    if (seen) continue;
    const auto jumped = [this](uint32_t slot) {
      return std::find(teleported_.begin(), teleported_.end(), slot) != teleported_.end();
    };
    if (jumped(static_cast<uint32_t>(old.key >> 32)) || jumped(static_cast<uint32_t>(old.key))) continue;
    if (old.missedSteps + 1 < kEndAfterMissedSteps) touching.push_back({old.key, old.missedSteps + 1});
  }
  teleported_.clear();
  std::sort(touching.begin(), touching.end(), [](const Touching& l, const Touching& r) { return l.key < r.key; });
  touching_ = std::move(touching);
}

void ContactTracker::teleported(uint32_t slot) { teleported_.push_back(slot); }

void ContactTracker::forgetBody(uint32_t slot) {
  std::erase_if(touching_, [slot](const Touching& t) {
    return static_cast<uint32_t>(t.key >> 32) == slot || static_cast<uint32_t>(t.key) == slot;
  });
}

}  // namespace rw::physics
