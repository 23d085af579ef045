#include "app/scenario/game_steps.h"
#include "app/scenario/runner.h"

namespace rw::scenario {

void addScreenshotStep(Runner& /*runner*/) {}

}  // namespace rw::scenario
