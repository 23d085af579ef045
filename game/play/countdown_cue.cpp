/*
 * Plays one clip each time the countdown object is enabled, chosen by the label's text at that
 * moment.
 */
#include "game/play/countdown_cue.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace rw {

void CountdownCue::onEnable() {
  AudioSource* source = gameObject().getComponent<AudioSource>();
  if (!source) return;
  const Label* label = gameObject().getComponent<Label>();
  // The text must be set before the object is shown; a later change plays nothing. Without a
  // label, beep plays.
  source->playOneShot(label && label->text == goText ? go : beep);
}

void CountdownCue::checkContent(std::vector<std::string>& problems) const {
  if (!gameObject().getComponent<AudioSource>()) problems.push_back("needs an AudioSource on the same object");
  if (!gameObject().getComponent<Label>()) problems.push_back("needs the countdown Label on the same object");
}

}  // namespace rw
