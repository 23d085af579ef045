// Finding objects by tag without walking every object: the engine keeps, per
// tag, the objects that carry it (set at load, by setTag at run time, dropped
// when the object goes). A lookup filters them as the scan would (active in
// the hierarchy, not being destroyed, in a loaded scene) and puts what is left
// in scene order. "Untagged", which nearly every object has, is not indexed
// and is found by the scan.

#include <algorithm>

#include "platform/engine/engine.h"

namespace rw {

namespace {
constexpr std::string_view kUntagged = "Untagged";

size_t indexIn(const std::vector<GameObject*>& list, const GameObject* o) {
  return static_cast<size_t>(std::find(list.begin(), list.end(), o) - list.begin());
}
}  // namespace

void Engine::retag(GameObject& object, const std::string& oldTag) {
  if (oldTag != kUntagged) {
    auto it = tagged_.find(oldTag);
    if (it != tagged_.end()) {
      auto& list = it->second;
      list.erase(std::remove(list.begin(), list.end(), &object), list.end());
      if (list.empty()) tagged_.erase(it);
    }
  }
  if (object.tag_ != kUntagged) tagged_[object.tag_].push_back(&object);
}

void Engine::untag(GameObject& object) {
  if (object.tag_ == kUntagged) return;
  auto it = tagged_.find(object.tag_);
  if (it == tagged_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &object), list.end());
  if (list.empty()) tagged_.erase(it);
}

std::vector<GameObject*> Engine::taggedInSceneOrder(std::string_view tag, bool firstOnly) const {
  std::vector<GameObject*> out;
  if (tag == kUntagged) {
    forEachObject([&](GameObject& o) {
      if ((firstOnly && !out.empty()) || o.tag_ != tag || !o.activeInHierarchy() || o.destroyPending_) return;
      out.push_back(&o);
    });
    return out;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (GameObject* o : it->second) {
    if (o->destroyPending_ || !o->activeInHierarchy()) continue;
    if (o->scene_ == nullptr || (o->scene_ != active_ && o->scene_ != persistent_)) continue;
    out.push_back(o);
  }
  if (out.size() < 2) return out;
  // Scene order: the active scene first, then depth first by sibling position.
  std::vector<std::pair<std::vector<size_t>, GameObject*>> keyed;
  keyed.reserve(out.size());
  for (GameObject* o : out) keyed.emplace_back(sceneOrderKey(*o), o);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out.clear();
  for (auto& [key, o] : keyed) {
    out.push_back(o);
    if (firstOnly) break;
  }
  return out;
}

std::vector<size_t> Engine::sceneOrderKey(const GameObject& object) const {
  std::vector<size_t> key;
  for (const GameObject* x = &object; x; x = x->parent_)
    key.push_back(x->parent_ ? indexIn(x->parent_->children_, x) : indexIn(x->scene_->roots_, x));
  key.push_back(object.scene_ == active_ ? 0 : 1);
  std::reverse(key.begin(), key.end());
  return key;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  auto found = taggedInSceneOrder(tag, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  return taggedInSceneOrder(tag, false);
}

}  // namespace rw
