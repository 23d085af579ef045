#include "app/scenario/game_steps.h"
#include "app/scenario/runner.h"

namespace rw::scenario {

void addAutodriveStep(Runner& /*runner*/) {}

}  // namespace rw::scenario
