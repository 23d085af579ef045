#pragma once
namespace rw {
class Registry;
// The advert manager and the cross-promotion icons.
void registerAdComponents(Registry& r);
}  // namespace rw
