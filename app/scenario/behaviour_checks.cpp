// Checks of the vehicle behaviours:
//   expect dented REF MIN [front|rear|left|right|top|bottom]
//       at least MIN vertices of REF's MeshFilter have moved from its model,
//       and with a side, every moved one lay in that half of the panel
//   expect traffic REF stopped|moving
//       REF's WayPointsTandem stands still, or drives
//   expect particles REF MIN [MAX]
//       MIN (to MAX) particles of REF's ParticleStream are alive
//   expect skidmarks REF MIN [MAX]
//       MIN (to MAX) segments of REF's SkidMarks still show

#include <optional>
#include <string>

#include "app/scenario/game_steps.h"
#include "app/scenario/refs.h"
#include "app/scenario/runner.h"
#include "app/scenario/step_args.h"
#include "game/behaviours/way_points_tandem.h"
#include "platform/scene/mesh_filter.h"
#include "platform/scene/particle_stream.h"
#include "platform/scene/scene_meshes.h"
#include "platform/scene/scene_view.h"
#include "platform/scene/skid_marks.h"

namespace rw::scenario {
namespace {

// Both kinds run from 0 to 1e9 and differ in the wording handed to number(): the first serves the
// vertex check, the second the counts in between().
const NumberKind kVertexCount{"a number of vertices", 0.0, 1e9, true};
const NumberKind kCount{"a count", 0.0, 1e9, true};

// Which half of a panel a side names: the axis and its sign.
bool sideAxis(const std::string& side, int* axis, float* sign) {
  // Front is +z, left is +x and top is +y, so "rear" gives axis 2 with sign -1. The axis number
  // indexes straight into a glm::vec3.
  const struct {
    const char* name;
    int axis;
    float sign;
  } sides[] = {{"front", 2, 1}, {"rear", 2, -1}, {"left", 0, 1}, {"right", 0, -1}, {"top", 1, 1}, {"bottom", 1, -1}};
  for (const auto& s : sides) {
    if (side == s.name) {
      *axis = s.axis;
      *sign = s.sign;
      return true;
    }
  }
  // An unknown name leaves *axis and *sign as they were; dented() answers it with its usage line.
  return false;
}

// Resolves the token to an object and looks up its T. The type alone chooses the component; `what`
// only words the failure. *out stays untouched when the reference fails and becomes null when the
// object has no T, so callers must test the result before using it.
template <class T>
StepResult componentFor(Runner& r, const Token& token, const char* what, T** out) {
  std::string error;
  auto ref = r.ref(token, &error);
  if (!ref) return StepResult::fail(error);
  GameObject* object = objectOf(*ref);
  if (!object) return StepResult::fail("\"" + token.text + "\" is not an object");
  *out = object->getComponent<T>();
  if (!*out) return StepResult::fail(object->path() + " has no " + what);
  return StepResult::pass();
}

// Compares the filter's present vertices with those of its undented model, index by index, and
// passes only when enough have moved and, if a side is given, none of them began in the other
// half.
StepResult dented(Runner& r, const std::vector<Token>& a) {
  const char* usage = "usage: expect dented REF MIN [front|rear|left|right|top|bottom]";
  if (a.size() != 2 && a.size() != 3) return StepResult::fail(usage);
  MeshFilter* filter = nullptr;
  if (auto f = componentFor(r, a[0], "MeshFilter", &filter); !f.ok) return f;
  std::string error;
  const auto least = number(a[1], kVertexCount, &error);
  if (!least) return StepResult::fail(error);
  int axis = 0;
  float sign = 1;
  if (a.size() == 3 && !sideAxis(a[2].text, &axis, &sign)) return StepResult::fail(usage);
  render::SceneMeshes* meshes = render::SceneMeshes::current();
  const auto* renderer = filter->gameObject().getComponent<MeshRenderer>();
  if (!meshes || !renderer) return StepResult::fail("the game runs without its meshes");
  // The model is asked for with the filter's own size and cell size, since vertex i of one is
  // compared with vertex i of the other.
  const auto& model = meshes->vertices(meshes->shaped(renderer->mesh, filter->size, filter->cellSize));
  const std::vector<glm::vec3> now = filter->vertices();
  // The loop below indexes the model by the filter's count, so unequal sizes must stop here.
  if (model.size() != now.size()) return StepResult::fail("the mesh has another number of vertices than its model");
  const glm::vec3 middle = filter->bounds().center();
  int moved = 0, outside = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    // Shifts under 0.001 count as rounding, not damage: 0.0005 is skipped, 0.002 counts.
    if (glm::distance(model[i].position, now[i]) < 1e-3f) continue;
    ++moved;
    // The model's position decides the half, so a vertex pushed across the middle still belongs
    // where it began. For "rear" with the middle at z 0.5, a vertex from z 0.8 gives 0.3 * -1 =
    // -0.3 and is outside; one exactly on the middle gives 0 and is inside.
    if (a.size() == 3 && (model[i].position[axis] - middle[axis]) * sign < 0.0f) ++outside;
  }
  // With MIN 0 an untouched panel passes, even when a side is named.
  if (moved < *least)
    return StepResult::fail(std::to_string(moved) + " vertices have moved, fewer than " + a[1].text);
  if (outside > 0)
    return StepResult::fail(std::to_string(outside) + " of the " + std::to_string(moved) +
                            " moved vertices lie outside the " + a[2].text + " half");
  return StepResult::pass();
}

StepResult traffic(Runner& r, const std::vector<Token>& a) {
  if (a.size() != 2 || (a[1].text != "stopped" && a[1].text != "moving"))
    return StepResult::fail("usage: expect traffic REF stopped|moving");
  WayPointsTandem* car = nullptr;
  if (auto f = componentFor(r, a[0], "WayPointsTandem", &car); !f.ok) return f;
  // The test is exact, so a car that merely creeps counts as moving.
  const bool stopped = car->speed() == 0.0f;
  // The second word was checked above, so anything but "stopped" means "moving" here.
  if (stopped == (a[1].text == "stopped")) return StepResult::pass();
  return StepResult::fail(stopped ? "it stands still" : "it drives at " + std::to_string(car->speed()) + " m/s");
}

// MIN (and at most MAX, when given) of what `count` counts on REF's component T.
template <class T, class Count>
StepResult between(Runner& r, const std::vector<Token>& a, const char* usage, const char* what, const char* things,
                   Count count) {
  if (a.size() != 2 && a.size() != 3) return StepResult::fail(usage);
  T* component = nullptr;
  if (auto f = componentFor(r, a[0], what, &component); !f.ok) return f;
  std::string error;
  const auto least = number(a[1], kCount, &error);
  if (!least) return StepResult::fail(error);
  // Without MAX the limit is 1e9, the same figure as kCount's own upper end.
  const auto most = a.size() == 3 ? number(a[2], kCount, &error) : std::optional<double>(1e9);
  if (!most) return StepResult::fail(error);
  const int counted = count(*component);
  if (counted < *least) return StepResult::fail(std::to_string(counted) + " " + things + ", fewer than " + a[1].text);
  if (counted > *most) return StepResult::fail(std::to_string(counted) + " " + things + ", more than " + a[2].text);
  return StepResult::pass();
}

// The lambda supplies the one thing that differs from skidmarks(); argument checks, lookup and
// limits are done in between().
StepResult particles(Runner& r, const std::vector<Token>& a) {
  return between<ParticleStream>(r, a, "usage: expect particles REF MIN [MAX]", "ParticleStream", "particles are alive",
                                 [](const ParticleStream& s) { return s.livingCount(); });
}

StepResult skidmarks(Runner& r, const std::vector<Token>& a) {
  return between<SkidMarks>(r, a, "usage: expect skidmarks REF MIN [MAX]", "SkidMarks", "segments show",
                            [](const SkidMarks& m) { return m.livingSegments(); });
}

}  // namespace

// The names given here are the words written after `expect`.
void addBehaviourChecks(Runner& runner) {
  runner.addCheck("dented", dented);
  runner.addCheck("traffic", traffic);
  runner.addCheck("particles", particles);
  runner.addCheck("skidmarks", skidmarks);
}

}  // namespace rw::scenario
