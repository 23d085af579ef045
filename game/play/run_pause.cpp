/*
 * Walks a table of runs and pauses each by name through reflection, so no component class is
 * included here. A run is skipped when its component is not found or not active, is already
 * paused, or has no usable operation.
 */
#include "game/play/run_pause.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"

namespace rw {

namespace {
constexpr PausableRun kGameRuns[] = {{"HudCameraScript", "pauseFunction", "isPause"}};
}

std::span<const PausableRun> gamePausableRuns() { return kGameRuns; }

int pauseRunningLevels(Engine& engine, std::span<const PausableRun> runs) {
  int paused = 0;
  for (const PausableRun& run : runs) {
    Component* c = engine.findComponent(run.component);
    if (!c || !c->isActiveAndEnabled()) continue;
    // The kind is tested before the cast, because the address is read as a bool. A field that is
    // missing or of another kind counts as not paused.
    if (const FieldDesc* flag = c->type().field(run.pausedField);
        flag && flag->type->kind == FieldKind::Bool && *static_cast<bool*>(flag->address(c)))
      continue;
    const OperationDesc* op = c->type().operation(run.operation);
    // The call below passes an empty argument, so an operation that takes a string is left out.
    if (!op || op->takesString) continue;
    logLine(std::string("window: the game lost the focus, ") + run.component + "." + run.operation);
    op->call(*c, {});
    ++paused;
  }
  return paused;
}

}  // namespace rw
