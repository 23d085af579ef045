/*
 * Declares the call that adds the behaviour components to a registry.
 */
#pragma once

namespace rw {
class Registry;
void registerBehaviourComponents(Registry& registry);
}  // namespace rw
