#pragma once

namespace rw {
class Registry;
// OrvelManager and the main menu's sign-in control.
void registerGamesServiceComponents(Registry& registry);
}  // namespace rw
