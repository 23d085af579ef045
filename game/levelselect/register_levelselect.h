/*
 * Forward-declares Registry so that includers of the registration function need no engine header.
 */
#pragma once

namespace rw {
class Registry;
void registerLevelSelectComponents(Registry& registry);
}  // namespace rw
