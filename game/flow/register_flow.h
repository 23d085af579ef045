#pragma once

namespace rw {
class Registry;
void registerFlowComponents(Registry& registry);
}  // namespace rw
