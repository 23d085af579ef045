#pragma once

namespace rw {
class Registry;
// The result screen's component types.
void registerResultComponents(Registry& registry);
}  // namespace rw
