// The traffic of the generated free-roam scene over a long drive: the hill's
// cars sit on the road all the way up, over and down, pitched with it, and no
// two traffic cars anywhere ever run into each other or get stuck.

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "game/behaviours/way_points_tandem.h"
#include "platform/physics/colliders.h"
#include "play_fixture.h"

namespace rw::testing {
namespace {

// A traffic car's body as a box in the world: its collider's middle, its
// own axes and half sizes along them.
struct Footprint {
  glm::vec3 centre;
  glm::vec3 axes[3];
  glm::vec3 half;
};

Footprint footprintOf(const GameObject& car) {
  const BoxCollider* box = car.getComponent<BoxCollider>();
  const Transform& t = car.transform();
  const glm::quat q = t.rotation();
  Footprint f;
  f.axes[0] = q * glm::vec3(1, 0, 0);
  f.axes[1] = q * glm::vec3(0, 1, 0);
  f.axes[2] = q * glm::vec3(0, 0, 1);
  f.centre = t.position() + q * box->center;
  f.half = box->size * 0.5f;
  return f;
}

// Whether two boxes overlap: no separating axis among their faces' normals
// and the cross products of their edges.
bool overlap(const Footprint& a, const Footprint& b) {
  std::vector<glm::vec3> axes(a.axes, a.axes + 3);
  axes.insert(axes.end(), b.axes, b.axes + 3);
  for (const glm::vec3& u : a.axes) {
    for (const glm::vec3& v : b.axes) {
      const glm::vec3 c = glm::cross(u, v);
      if (glm::dot(c, c) > 1e-8f) axes.push_back(glm::normalize(c));
    }
  }
  const glm::vec3 d = b.centre - a.centre;
  for (const glm::vec3& axis : axes) {
    float ra = 0.0f, rb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::abs(glm::dot(a.axes[i], axis));
      rb += b.half[i] * std::abs(glm::dot(b.axes[i], axis));
    }
    if (std::abs(glm::dot(d, axis)) > ra + rb) return false;
  }
  return true;
}

// The drivable top of a road's boxes (every "Concrete" box collider under
// an object), found exactly from the boxes themselves rather than by a
// physics ray, whose hit on a thin box is not exact.
class RoadSurface {
 public:
  struct Point {
    float height;
    glm::vec3 normal;
  };
  explicit RoadSurface(GameObject& root) { collect(root); }

  // The highest road top straight above or below `p`.
  std::optional<Point> under(glm::vec3 p) const {
    std::optional<Point> best;
    for (const GameObject* box : boxes_) {
      const BoxCollider* collider = box->getComponent<BoxCollider>();
      const glm::mat4 toWorld = box->transform().localToWorld();
      const glm::mat4 toLocal = glm::inverse(toWorld);
      const glm::vec3 from = glm::vec3(toLocal * glm::vec4(p.x, 1000.0f, p.z, 1.0f));
      const glm::vec3 along = glm::vec3(toLocal * glm::vec4(0.0f, -1.0f, 0.0f, 0.0f));
      const glm::vec3 lo = collider->center - collider->size * 0.5f, hi = collider->center + collider->size * 0.5f;
      // Where the downward line enters the box.
      float enter = -1e30f, leave = 1e30f;
      bool misses = false;
      for (int k = 0; k < 3 && !misses; ++k) {
        if (std::abs(along[k]) < 1e-9f) {
          misses = from[k] < lo[k] || from[k] > hi[k];
          continue;
        }
        float t0 = (lo[k] - from[k]) / along[k], t1 = (hi[k] - from[k]) / along[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
      }
      if (misses || enter > leave) continue;
      const float height = 1000.0f - enter;
      if (best && best->height >= height) continue;
      // The road's slope is its top face's, even where the line comes in over a slab's end.
      const glm::vec3 normal = glm::normalize(glm::vec3(glm::transpose(toLocal) * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f)));
      best = Point{height, normal};
    }
    return best;
  }

 private:
  void collect(GameObject& o) {
    if (o.tag() == "Concrete" && o.getComponent<BoxCollider>()) boxes_.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i));
  }
  std::vector<const GameObject*> boxes_;
};

class FreeRoamTraffic : public PlayEngine {
 protected:
  void SetUp() override {
    store().setInt("Vehicle", 1);
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow("FreeMode", &error)) << error;
    engine().forEachObject([&](GameObject& o) {
      if (o.getComponent<WayPointsTandem>()) traffic_.push_back(&o);
    });
  }
  std::vector<GameObject*> loop(const std::string& name) const {
    std::vector<GameObject*> out;
    const std::string prefix = "/Traffic/" + name + "/";
    for (GameObject* car : traffic_) {
      if (car->path().rfind(prefix, 0) == 0) out.push_back(car);
    }
    return out;
  }
  std::vector<GameObject*> traffic_;
};

TEST_F(FreeRoamTraffic, HillCarsKeepToTheRoadSurfaceAndItsSlopeRoundTheWholeLoop) {
  const std::vector<GameObject*> hill = loop("Hill");
  ASSERT_GE(hill.size(), 2u);
  const RoadSurface road(*find("/World/HillRoad"));
  struct Seen {
    std::set<int> waypoints;
    float highest = 0.0f, worstHeight = 0.0f, worstTilt = 0.0f;
    glm::vec3 worstAt{0.0f};
  };
  std::vector<Seen> seen(hill.size());
  // Up, over, down, round and back: a whole lap of the loop takes each car under two minutes.
  for (int frame = 0; frame < 60 * 150; ++frame) {
    frames(1);
    for (size_t i = 0; i < hill.size(); ++i) {
      GameObject& car = *hill[i];
      const glm::vec3 p = car.transform().position();
      seen[i].waypoints.insert(car.getComponent<WayPointsTandem>()->waypointIndex());
      seen[i].highest = std::max(seen[i].highest, p.y);
      const std::optional<RoadSurface::Point> under = road.under(p);
      ASSERT_TRUE(under.has_value()) << car.path() << " left the road at " << p.x << ", " << p.y << ", " << p.z;
      const float height = p.y - under->height;
      // Pitched with the road: its up stays square to the surface under it.
      const float tilt =
          glm::degrees(std::acos(std::clamp(glm::dot(car.transform().up(), under->normal), -1.0f, 1.0f)));
      if (std::abs(height) > std::abs(seen[i].worstHeight)) {
        seen[i].worstHeight = height;
        seen[i].worstAt = p;
      }
      seen[i].worstTilt = std::max(seen[i].worstTilt, tilt);
    }
  }
  for (size_t i = 0; i < hill.size(); ++i) {
    SCOPED_TRACE(hill[i]->path());
    const size_t route = hill[i]->getComponent<WayPointsTandem>()->waypoints.size();
    EXPECT_EQ(seen[i].waypoints.size(), route) << "it never went all the way round";
    EXPECT_GT(seen[i].highest, 17.9f) << "it never reached the summit";
    EXPECT_LT(std::abs(seen[i].worstHeight), 0.03f)
        << "it sat " << seen[i].worstHeight << " m off the road at " << seen[i].worstAt.x << ", "
        << seen[i].worstAt.y << ", " << seen[i].worstAt.z;
    EXPECT_LT(seen[i].worstTilt, 1.5f) << "its pitch strayed from the road's";
  }
}

TEST_F(FreeRoamTraffic, NoTwoCarsEverMeetAndNoneGetsStuckInFiveMinutes) {
  ASSERT_GE(traffic_.size(), 20u);
  // The check itself: a car's box meets itself a metre on, and not six metres aside.
  const Footprint one = footprintOf(*traffic_[0]);
  Footprint ahead = one, aside = one;
  ahead.centre += one.axes[2];
  aside.centre += one.axes[0] * 6.0f;
  ASSERT_TRUE(overlap(one, ahead));
  ASSERT_FALSE(overlap(one, aside));
  std::vector<float> travelled(traffic_.size(), 0.0f);
  std::vector<glm::vec3> last;
  for (GameObject* car : traffic_) last.push_back(car->transform().position());
  for (int frame = 0; frame < 60 * 300; ++frame) {
    frames(1);
    std::vector<Footprint> boxes;
    for (size_t i = 0; i < traffic_.size(); ++i) {
      const glm::vec3 p = traffic_[i]->transform().position();
      travelled[i] += glm::distance(p, last[i]);
      last[i] = p;
      boxes.push_back(footprintOf(*traffic_[i]));
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        if (glm::distance(boxes[i].centre, boxes[j].centre) > 12.0f) continue;
        ASSERT_FALSE(overlap(boxes[i], boxes[j]))
            << traffic_[i]->path() << " ran into " << traffic_[j]->path() << " after " << frame / 60.0 << " s at "
            << boxes[i].centre.x << ", " << boxes[i].centre.z;
      }
    }
  }
  // Ten metres a second at most: every car kept going nearly all the time.
  for (size_t i = 0; i < traffic_.size(); ++i) {
    EXPECT_GT(travelled[i], 2700.0f) << traffic_[i]->path() << " was held up";
  }
}

}  // namespace
}  // namespace rw::testing
