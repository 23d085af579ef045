/*
 * Declares the garage's component registration, for which a forward-declared Registry is enough.
 */
#pragma once

namespace rw {
class Registry;
void registerGarageComponents(Registry& registry);
}  // namespace rw
