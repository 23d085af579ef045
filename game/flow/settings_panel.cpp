/*
 * Lets the player change the stored settings and shows them on labels. The volume and toggle
 * handlers write the progress store and then refresh, which reads the values back, so the write
 * must come first. The component caches no setting. Only the volume is also applied here, to the
 * audio system in awake and on each change.
 */
#include "game/flow/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "game/progress/keys.h"
#include "game/shared/scene_access.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"

namespace rw {

namespace {
// One flag for the whole process, as refresh reads the volume after each press and would repeat
// the log line.
bool gWarnedBadVolume = false;

std::string onOff(bool on) { return on ? "On" : "Off"; }
}  // namespace

float SettingsPanel::storedVolume() {
  const float stored = progress::get(progress::kMasterVolume);
  if (std::isfinite(stored) && stored >= 0.0f && stored <= 1.0f) return stored;
  // A stored 1.4 becomes 1 and -0.2 becomes 0, while NaN and infinity take the fallback. The
  // stored value itself is not rewritten here.
  const float safe = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : progress::kMasterVolume.fallback;
  if (!gWarnedBadVolume) {
    logLine("settings: stored \"" + std::string(progress::kMasterVolume.name) + "\" " + std::to_string(stored) +
            " is not a volume between 0 and 1; using " + std::to_string(safe));
    gWarnedBadVolume = true;
  }
  return safe;
}

void SettingsPanel::awake() {
  // Applied on creation, so the stored volume holds before the panel is first opened.
  audioSystem().setMasterVolume(storedVolume());
  refresh();
}

void SettingsPanel::playClick() { playOnOwnSource(*this, click); }

void SettingsPanel::refresh() {
  // Whole percent steps, so ten presses of a 10 % step read as exact figures.
  setText(volumeLabel, std::to_string(int(std::lround(storedVolume() * 100.0f))) + "%");
  setText(fullscreenLabel, onOff(progress::get(progress::kFullscreen) != 0));
  setText(autoAccelerateLabel, onOff(progress::get(progress::kAutoAccelerate) != 0));
  setText(shortWaitsLabel, onOff(progress::get(progress::kShortWaits) != 0));
  setText(shadowsLabel, progress::get(progress::kSunShadows) != 0 ? "Sun" : "Blobs only");
}

void SettingsPanel::Open() {
  playClick();
  refresh();
  rw::setActive(dialog, true);
}

void SettingsPanel::Close() {
  playClick();
  rw::setActive(dialog, false);
}

// Snaps to the nearest step, then clamps: from 0.73 VolumeUp asks for 0.83 and gets 0.8, and from
// 1 it asks for 1.1 and stays at 1.
void SettingsPanel::setVolume(float volume) {
  // Snap to the step so repeated presses never drift (0.1 + 0.2 ...).
  volume = std::clamp(std::round(volume / kVolumeStep) * kVolumeStep, 0.0f, 1.0f);
  progress::set(progress::kMasterVolume, volume);
  audioSystem().setMasterVolume(volume);
  refresh();
}

void SettingsPanel::VolumeUp() {
  playClick();
  setVolume(storedVolume() + kVolumeStep);
}

void SettingsPanel::VolumeDown() {
  playClick();
  setVolume(storedVolume() - kVolumeStep);
}

void SettingsPanel::ToggleFullscreen() {
  playClick();
  // Any non-zero value counts as on and turns to 0; 0 turns to 1.
  progress::set(progress::kFullscreen, progress::get(progress::kFullscreen) != 0 ? 0 : 1);
  refresh();
}

void SettingsPanel::ToggleShortWaits() {
  playClick();
  progress::set(progress::kShortWaits, progress::get(progress::kShortWaits) != 0 ? 0 : 1);
  refresh();
}

void SettingsPanel::ToggleSunShadows() {
  playClick();
  progress::set(progress::kSunShadows, progress::get(progress::kSunShadows) != 0 ? 0 : 1);
  refresh();
}

void SettingsPanel::ToggleAutoAccelerate() {
  playClick();
  progress::set(progress::kAutoAccelerate, progress::get(progress::kAutoAccelerate) != 0 ? 0 : 1);
  refresh();
}

}  // namespace rw
