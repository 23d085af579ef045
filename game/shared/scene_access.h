#pragma once
// Small conveniences the game's components share: switching referenced
// objects on and off, writing labels and playing a clip through the audio
// source on a component's own object. All of them do nothing when the
// reference is empty, which the content checker reports at load.

#include <string>
#include <string_view>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace rw {

inline void setActive(const ObjectRef& ref, bool active) {
  if (GameObject* o = ref.get()) o->setActive(active);
}

inline bool isActive(const ObjectRef& ref) {
  GameObject* o = ref.get();
  return o && o->activeInHierarchy();
}

inline void setText(const CompRef<Label>& label, std::string_view text) {
  if (Label* l = label.get()) l->text = std::string(text);
}

// The label on an object (the result screen's labels are referenced by object).
inline void setTextOn(const ObjectRef& ref, std::string_view text) {
  if (GameObject* o = ref.get()) {
    if (Label* l = o->getComponentInChildren<Label>()) l->text = std::string(text);
  }
}

inline void playOnOwnSource(const Component& owner, const ClipRef& clip) {
  if (AudioSource* source = owner.gameObject().getComponent<AudioSource>()) source->playOneShot(clip);
}

}  // namespace rw
