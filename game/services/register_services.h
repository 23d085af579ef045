#pragma once

namespace rw {
class Registry;
// OrvelManager and the main menu's sign-in control.
void registerServiceComponents(Registry& registry);
}  // namespace rw
