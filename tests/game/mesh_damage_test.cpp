// Crash dents: which vertices move and how far, the impact strength from a
// collision, "Concrete" left alone, the collider rebuilt after every dent,
// the deformation set and radius fixed at the start, and a real crash into a
// wall denting the nose.

#include <algorithm>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "game/behaviours/mesh_damage.h"
#include "platform/engine/collision.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/scene_view.h"
#include "play_fixture.h"

namespace rw::testing {
namespace {

// Builds small cars whose panels have a few vertices round a known contact point, hits them
// through OnMeshForce or onCollisionEnter, and compares the vertices with a dent worked out by
// hand. Panels, mesh list and radius have to be in place before the frame in which MeshDamage
// starts, because it fixes them there. A hit moves vertices at once, while the collider it
// replaces stays on the object until the frame ends, so several tests look both before and after a
// frame. The last test lets the physics deliver the hit. The shared contact point lies 2 m ahead
// of the origin on +z.
constexpr glm::vec3 kContact{0.0f, 0.0f, 2.0f};

class MeshDamageTest : public PlayEngine {
 protected:

  // A part whose 36 vertices are `points` (object space), the rest far away.
  MeshFilter& part(GameObject& parent, const char* name, const std::vector<glm::vec3>& points,
                   glm::vec3 localPosition = glm::vec3(0.0f)) {
    GameObject& o = engine().createObject(name, &parent);
    o.transform().setLocalPosition(localPosition);
    o.addComponent<MeshRenderer>()->mesh = "box";
    auto* filter = o.addComponent<MeshFilter>();
    // The vertices not named by the test are parked at 100 on each axis, beyond any radius used
    // here, so vertices()[1] can serve as proof that distant ones stay put.
    std::vector<glm::vec3> vertices(filter->vertexCount(), glm::vec3(100.0f));
    // The copy has no bound of its own: `points` may hold at most as many entries as the box has
    // vertices.
    std::copy(points.begin(), points.end(), vertices.begin());
    filter->setVertices(vertices);
    return *filter;
  }
  GameObject& car(glm::vec3 position = glm::vec3(0.0f)) {
    GameObject& o = engine().createObject("Car");
    o.transform().setPosition(position);
    // Gives the car a mesh collider from the beginning, so that a dent has one to replace.
    o.addComponent<MeshCollider>();
    return o;
  }
  // Add the panels before calling this, or they miss the set. Tests that need their own radius or
  // mesh list add the component themselves and set it before the first frame.
  MeshDamage& damage(GameObject& car) {
    auto* d = car.addComponent<MeshDamage>();
    frames(1);  // Start fixes the set and the radius
    return *d;
  }
  // Gives null for no live collider and also for two or more, so a non-null result means exactly
  // one. Colliders already queued for destruction are passed over.
  static MeshCollider* liveCollider(const GameObject& o) {
    MeshCollider* found = nullptr;
    int live = 0;
    for (const auto& c : o.components()) {
      if (auto* m = dynamic_cast<MeshCollider*>(c.get()); m && !m->destroyQueued()) {
        found = m;
        ++live;
      }
    }
    return live == 1 ? found : nullptr;
  }
  // Unlike liveCollider, this counts colliders queued for destruction too: between a dent and the
  // end of the frame it gives 2, the old one and the new.
  static int colliders(const GameObject& o) {
    return static_cast<int>(std::count_if(o.components().begin(), o.components().end(), [](const auto& c) {
      return dynamic_cast<const MeshCollider*>(c.get()) != nullptr;
    }));
  }
  int collisionLines() const {
    return static_cast<int>(std::count(runLog().lines().begin(), runLog().lines().end(), "Collision Entered"));
  }
  // Fills in one contact; a test that needs more appends them to the result.
  static Collision hit(GameObject& other, glm::vec3 relativeVelocity, glm::vec3 normal, glm::vec3 point = kContact) {
    Collision c;
    c.other = &other;
    c.relativeVelocity = relativeVelocity;
    c.contacts.push_back({point, normal});
    return c;
  }
};

// One vertex set 0.25 from the contact point, one at the point itself.
TEST_F(MeshDamageTest, DirectDentsMoveByStrengthAndFallOffOnTheSquaredDistance) {
  struct Row {
    const char* name;
    float force;
    float range;
    glm::vec3 offset;  // of the vertex from the contact point
    float wantMove;    // along the offset
  };
  // The move is force * (1 - d^2 / r^2), with the force held to 0..1. At 0.4999 of 0.5 that leaves
  // 1 - 0.2499 / 0.25, about 0.0004, still above the tolerance of 0.0001 and so told apart from no
  // move. Radius 0 would divide by zero, and a vertex at the contact point has no direction to
  // normalise; both must leave the vertex where it is and not turn it into NaN.
  const Row rows[] = {
      {"full force, 0.25 out: 1 - 0.25^2/0.5^2", 1.0f, 0.5f, {0.25f, 0, 0}, 0.75f},
      {"half force", 0.5f, 0.5f, {0.25f, 0, 0}, 0.375f},
      {"a force above 1 acts as 1", 3.0f, 0.5f, {0.25f, 0, 0}, 0.75f},
      {"a force below 0 acts as 0", -2.0f, 0.5f, {0.25f, 0, 0}, 0.0f},
      {"exactly at the radius it stays", 1.0f, 0.5f, {0.5f, 0, 0}, 0.0f},
      {"just inside it moves almost nothing", 1.0f, 0.5f, {0.0f, 0.4999f, 0}, 1.0f - 0.4999f * 0.4999f / 0.25f},
      {"radius 0 moves nothing", 1.0f, 0.0f, {1e-4f, 0, 0}, 0.0f},
      {"at the contact point there is no way to go", 1.0f, 0.5f, {0, 0, 0}, 0.0f},
      {"outside the radius nothing moves", 1.0f, 0.5f, {0, 0, -0.6f}, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject& c = car();
    MeshFilter& panel = part(c, "Panel", {kContact + row.offset});
    auto* d = c.addComponent<MeshDamage>();
    // Set before the frame, since the radius is read when the component starts.
    d->demolutionRange = row.range;
    frames(1);
    d->OnMeshForce(kContact, row.force);
    const glm::vec3 moved = panel.vertices()[0] - (kContact + row.offset);
    // Normalising a zero vector gives NaN. With a zero direction, the check of the sideways part
    // below covers the whole move, so the row still fails if the vertex stirs.
    const glm::vec3 way = row.offset == glm::vec3(0.0f) ? glm::vec3(0.0f) : glm::normalize(row.offset);
    EXPECT_NEAR(glm::dot(moved, way), row.wantMove, 1e-4f);
    // What is left after taking out the part along the offset is the sideways drift.
    EXPECT_NEAR(glm::length(moved - way * glm::dot(moved, way)), 0.0f, 1e-5f) << "straight away from the contact";
    EXPECT_EQ(panel.vertices()[1], glm::vec3(100.0f));
    engine().destroy(c);
    // The frame carries out the queued destruction, so the next row starts without the old car.
    frames(1);
  }
}

// The car sits at the origin, the contact 2 m ahead of it on +z: the normal
// of a head-on hit points from the wall back to the car, along -z.
TEST_F(MeshDamageTest, CollisionsDentByDampedSpeedTimesAlignment) {
  struct Row {
    const char* name;
    const char* otherTag;
    glm::vec3 relativeVelocity;
    glm::vec3 normal;
    float wantMove;  // of the vertex 0.25 m from the contact
    bool logged;
    bool colliderReplaced;
  };
  // Strength is speed / 50 times alignment, held to 0..1, and the vertex 0.25 m out takes 0.75 of
  // it. At 25 that is 0.5 * 0.75 = 0.375. In the drop, 250 down counts as 25 and gives the same.
  // Alignment compares the normal with the way from the contact to the car, not with the velocity:
  // the tilted normal has -0.5 along z, so it gives 0.5. A normal pointing away gives no move, yet
  // the hit is still logged and the collider replaced.
  const Row rows[] = {
      {"head-on at 50: full strength", "Untagged", {0, 0, -50}, {0, 0, -1}, 0.75f, true, true},
      {"head-on at 100: still 1", "Untagged", {0, 0, -100}, {0, 0, -1}, 0.75f, true, true},
      {"head-on at 25: half", "Untagged", {0, 0, -25}, {0, 0, -1}, 0.375f, true, true},
      {"a drop's vertical speed is damped tenfold", "Untagged", {0, -250, 0}, {0, 0, -1}, 0.375f, true, true},
      {"at 60 degrees the alignment halves it", "Untagged", {0, 0, -50}, {0, 0.8660254f, -0.5f}, 0.375f, true, true},
      {"a normal away from the origin moves nothing", "Untagged", {0, 0, -80}, {0, 0, 1}, 0.0f, true, true},
      {"Concrete: untouched and silent", "Concrete", {0, 0, -80}, {0, 0, -1}, 0.0f, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    restartLog();
    GameObject& wall = engine().createObject("Wall");
    wall.setTag(row.otherTag);
    GameObject& c = car();
    MeshFilter& panel = part(c, "Panel", {kContact + glm::vec3(0.25f, 0, 0)});
    MeshDamage& d = damage(c);
    // Kept to tell the old collider from the new one. After the frame it is only compared as an
    // address, since the object may be gone by then.
    MeshCollider* before = liveCollider(c);
    d.onCollisionEnter(hit(wall, row.relativeVelocity, row.normal));
    EXPECT_NEAR(panel.vertices()[0].x - 0.25f, row.wantMove, 1e-4f);
    EXPECT_EQ(collisionLines(), row.logged ? 1 : 0);
    // The old collider is queued during the hit itself, before any frame runs.
    EXPECT_EQ(before->destroyQueued(), row.colliderReplaced);
    frames(1);
    ASSERT_NE(liveCollider(c), nullptr);
    EXPECT_EQ(colliders(c), 1) << "one mesh collider after the frame";
    EXPECT_EQ(liveCollider(c) != before, row.colliderReplaced);
    engine().destroy(c);
    engine().destroy(wall);
    frames(1);
  }
}

TEST_F(MeshDamageTest, OnlyTheFirstContactCounts) {
  GameObject& wall = engine().createObject("Wall");
  GameObject& c = car();
  const glm::vec3 second{2.0f, 0.0f, 0.0f};
  // The second vertex lies 0.25 from the second contact, whose normal points at the car, so it
  // would be dented if that contact counted. It is more than 2 m from the first contact, well out
  // of its reach.
  MeshFilter& panel = part(c, "Panel", {kContact + glm::vec3(0.25f, 0, 0), second + glm::vec3(0, 0, 0.25f)});
  MeshDamage& d = damage(c);
  Collision collision = hit(wall, {0, 0, -50}, {0, 0, -1});
  collision.contacts.push_back({second, {-1, 0, 0}});
  d.onCollisionEnter(collision);
  // 0.25 to start with plus a full-strength move of 0.75.
  EXPECT_NEAR(panel.vertices()[0].x, 1.0f, 1e-4f);
  EXPECT_EQ(panel.vertices()[1], second + glm::vec3(0, 0, 0.25f));
}

TEST_F(MeshDamageTest, RepeatedHitsDeepenTheSameDent) {
  GameObject& c = car();
  MeshFilter& panel = part(c, "Panel", {kContact + glm::vec3(0, 0, -0.1f)});
  MeshDamage& d = damage(c);
  float previous = panel.vertices()[0].z;
  for (int i = 0; i < 3; ++i) {
    // The vertex gives way less each time as it gets further from the contact: from 0.1 out it
    // moves 0.1 * (1 - 0.01 / 0.25) = 0.096, then about 0.085, then about 0.069. Each step stays
    // above the 0.05 asked for below.
    d.OnMeshForce(kContact, 0.1f);
    frames(1);
    EXPECT_LT(panel.vertices()[0].z, previous - 0.05f);
    previous = panel.vertices()[0].z;
    EXPECT_EQ(colliders(c), 1);
  }
}

TEST_F(MeshDamageTest, TheOwnObjectsScaleAndRotationPlaceTheVerticesButNotTheMove) {
  GameObject& c = car({10, 0, 20});
  // The quarter turn about y takes the car's +z to world +x, so the part's local offset of 1,
  // doubled by the car's scale, lands 2 units along x from the car.
  c.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  c.transform().setLocalScale({2, 2, 2});
  // The part's own scale is left out: panels carry their size in their vertices.
  MeshFilter& panel = part(c, "Panel", {{0, 0, 0.5f}}, {0, 0, 1});
  // If this scale counted, the vertex would lie at x = 12 + 0.5 * 2 * 5 = 17, out of reach of the
  // hit, and would not move.
  panel.gameObject().transform().setLocalScale({5, 5, 5});
  MeshDamage& d = damage(c);
  // The part sits at (12, 0, 20); its vertex, turned and doubled, at (13, 0, 20).
  d.OnMeshForce({13.25f, 0.0f, 20.0f}, 1.0f);
  // Moved 0.75 world units along -x, which is -z on the car's turned axes; not halved by the scale.
  EXPECT_NEAR(panel.vertices()[0].z, 0.5f - 0.75f, 1e-4f);
  EXPECT_NEAR(panel.vertices()[0].x, 0.0f, 1e-4f);
}

TEST_F(MeshDamageTest, TheManipulatorTurnsTheMoveTowardsTheMiddle) {
  GameObject& c = car();
  // 0.25 above the contact point: straight away is up, towards the middle is -z.
  MeshFilter& panel = part(c, "Panel", {kContact + glm::vec3(0, 0.25f, 0)});
  MeshDamage& d = damage(c);
  // Set after the start and still effective: the manipulator is read at the hit, unlike the radius
  // and the mesh set.
  d.impactDirManipulator = 1.0f;
  d.OnMeshForce(kContact, 1.0f);
  const glm::vec3 moved = panel.vertices()[0] - (kContact + glm::vec3(0, 0.25f, 0));
  EXPECT_NEAR(moved.z, -0.75f, 1e-4f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-4f) << "horizontal: the y of the way in is dropped";
  d.impactDirManipulator = 0.5f;
  const glm::vec3 before = panel.vertices()[0];
  // The first hit moved the vertex 0.75 along -z, so the contact moves by the same amount to lie
  // straight below it again, 0.25 away.
  d.OnMeshForce(kContact + glm::vec3(0, 0, -0.75f), 1.0f);
  const glm::vec3 halfway = glm::normalize(panel.vertices()[0] - before);
  // Half way between up and -z is 45 degrees, where both parts have the size sqrt(0.5), about
  // 0.707.
  EXPECT_NEAR(halfway.y, std::sqrt(0.5f), 1e-3f) << "half way round from up to -z";
  EXPECT_NEAR(halfway.z, -std::sqrt(0.5f), 1e-3f);
}

TEST_F(MeshDamageTest, AnEmptyListDentsEveryActiveMeshAndAListOnlyItsOwn) {
  // Builds a whole car for each case and hits it once, so the two results do not share vertices.
  const auto build = [&](bool listed) {
    GameObject& c = car();
    MeshFilter& own = part(c, "Own", {kContact + glm::vec3(0.25f, 0, 0)});
    own.gameObject().setParent(nullptr);
    auto* filter = c.addComponent<MeshFilter>();  // the object's own, too
    c.addComponent<MeshRenderer>();
    engine().destroy(own.gameObject());
    MeshFilter& body = part(c, "Body", {kContact + glm::vec3(0.25f, 0, 0)});
    MeshFilter& glass = part(c, "Glass", {kContact + glm::vec3(-0.25f, 0, 0)});
    MeshFilter& hidden = part(c, "Hidden", {kContact + glm::vec3(0, 0.25f, 0)});
    // Switched off before the component starts, which is when the active meshes are collected.
    hidden.gameObject().setActive(false);
    auto* d = c.addComponent<MeshDamage>();
    // Has to be filled before the frame below; a non-empty list takes the place of the search
    // through the descendants.
    if (listed) d->optionalMeshList = {{body.gameObject().ref()}};
    frames(1);
    const auto ownBefore = filter->vertices();
    d->OnMeshForce(kContact, 1.0f);
    struct Result {
      bool own, body, glass, hidden;
    };
    // A full-strength hit takes a vertex from 0.25 to 1.0 from the contact, so 0.5 clearly
    // separates dented from untouched.
    return Result{filter->vertices() != ownBefore, body.vertices()[0].x > 0.5f, glass.vertices()[0].x < -0.5f,
                  hidden.vertices()[0].y > 0.5f};
  };
  const auto all = build(false);
  EXPECT_TRUE(all.body);
  EXPECT_TRUE(all.glass);
  EXPECT_FALSE(all.hidden) << "inactive descendants are left out";
  const auto listed = build(true);
  EXPECT_TRUE(listed.body);
  EXPECT_FALSE(listed.glass);
  EXPECT_FALSE(listed.own);
}

TEST_F(MeshDamageTest, TheSetAndRadiusAreFixedAtTheStart) {
  GameObject& c = car();
  MeshDamage& d = damage(c);
  // The vertex is well within the radius, so only its absence from the set can keep it still.
  MeshFilter& late = part(c, "Late", {kContact + glm::vec3(0.25f, 0, 0)});
  d.demolutionRange = 5.0f;
  d.OnMeshForce(kContact, 1.0f);
  EXPECT_EQ(late.vertices()[0], kContact + glm::vec3(0.25f, 0, 0)) << "added after the start: not in the set";
  // The old collider is still queued and the new one already added, even though no vertex moved.
  EXPECT_EQ(colliders(c), 2) << "the collider is still replaced";
  frames(1);
  EXPECT_EQ(colliders(c), 1);
}

TEST_F(MeshDamageTest, TheMessageFormTakesOriginAndForce) {
  GameObject& c = car();
  MeshFilter& panel = part(c, "Panel", {kContact + glm::vec3(0.25f, 0, 0)});
  MeshDamage& d = damage(c);
  // x, y and z are the contact point and w is the force: 0.5 * 0.75 gives the move of 0.375.
  d.OnMeshForce(glm::vec4(kContact, 0.5f));
  EXPECT_NEAR(panel.vertices()[0].x, 0.25f + 0.375f, 1e-4f);
  const ComponentType& type = d.type();
  // The text form accepts commas between the numbers. The vertex is now at 0.625, so this contact
  // at 0.5 is 0.125 away and moves it by 0.5 * 0.9375, about 0.469.
  type.operation("OnMeshForce")->call(d, "0.5, 0, 2, 0.5");
  EXPECT_NEAR(panel.vertices()[0].x, 0.625f + 0.5f * (1.0f - 0.125f * 0.125f / 0.25f), 1e-4f);
  const glm::vec3 now = panel.vertices()[0];
  // Text that does not give four numbers must be refused with a log line and leave the mesh as it
  // was.
  type.operation("OnMeshForce")->call(d, "0 0 two");
  EXPECT_EQ(panel.vertices()[0], now);
  EXPECT_TRUE(loggedContaining("OnMeshForce takes \"x y z force\""));
}

// Bullet gives the normal on one body pointing from the other: the contact
// as delivered must make a head-on crash push the nose in, not out.
TEST_F(MeshDamageTest, DrivingIntoAWallAtSpeedDentsTheNose) {
  GameObject& wall = engine().createObject("Wall");
  wall.transform().setPosition({0, 1, 12});
  // The wall's near face is at z = 11.5 and the nose's front at z = 2. At 25 m/s the gap of 9.5 m
  // takes about 0.4 s, well inside the second that is run.
  wall.addComponent<BoxCollider>()->size = {10, 4, 1};
  GameObject& c = engine().createObject("Car");
  c.transform().setPosition({0, 1, 0});
  auto* body = c.addComponent<Rigidbody>();
  body->mass = 1200.0f;
  // There is no floor in this scene; without gravity the car stays level with the middle of the
  // wall.
  body->useGravity = false;
  c.addComponent<MeshCollider>();
  GameObject& nose = engine().createObject("Nose", &c);
  nose.addComponent<MeshRenderer>();
  auto* filter = nose.addComponent<MeshFilter>();
  filter->size = {1.8f, 0.6f, 4.0f};
  // A fine grid puts many vertices within the dent's radius, which the count further down relies
  // on.
  filter->cellSize = 0.1f;
  auto* d = c.addComponent<MeshDamage>();
  // With no pull towards the middle, the vertices go straight away from the contact, so the
  // direction of the dent shows which side the contact was taken to be on.
  d->impactDirManipulator = 0.0f;
  frames(1);
  const std::vector<glm::vec3> before = filter->vertices();
  body->setVelocity({0, 0, 25});
  seconds(1.0);
  EXPECT_TRUE(logged("Collision Entered"));
  const std::vector<glm::vec3> after = filter->vertices();
  // The radius of 0.5 reaches back from the front at 2.0 to about 1.5, so anything that moved
  // behind 1.4 was moved wrongly.
  int movedNearTheFront = 0, movedElsewhere = 0;
  float deepest = 0.0f;
  for (size_t i = 0; i < before.size(); ++i) {
    const float moved = glm::distance(before[i], after[i]);
    if (moved < 1e-5f) continue;
    (before[i].z > 1.4f ? movedNearTheFront : movedElsewhere) += 1;
    // Vertices on the front face lie level with the contact and may slide sideways, so only those
    // behind it are measured. A positive difference means a push towards -z, into the car.
    if (before[i].z < 1.95f) deepest = std::max(deepest, before[i].z - after[i].z);
  }
  EXPECT_GT(movedNearTheFront, 24) << "dozens of vertices round the contact";
  EXPECT_EQ(movedElsewhere, 0);
  EXPECT_GT(deepest, 0.05f) << "the vertices behind the contact are pushed back, into the car";
  EXPECT_EQ(colliders(c), 1);
}

}  // namespace
}  // namespace rw::testing
