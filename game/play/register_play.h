#pragma once

namespace rw {
class Registry;
void registerPlayComponents(Registry& registry);
}  // namespace rw
