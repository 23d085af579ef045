#pragma once
// The settings panel: master volume, fullscreen, auto-accelerate, short
// waits and shadows, kept in the progress store under keys of their own
// ("settings.masterVolume", "settings.fullscreen", "settings.autoAccelerate",
// "settings.shortWaits", "settings.sunShadows"). The panel writes them;
// the sound follows the volume at once, and the window follows fullscreen,
// auto-accelerate and shadows from the store from the next frame, so headless
// runs keep the same values.
//
// Content: content/prefabs/settings_panel.json, a root object with this
// component whose `dialog` shows and hides. A button anywhere opens it with
// SettingsPanel.Open.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"
#include "platform/ui/widgets.h"

namespace rw {

class SettingsPanel : public Component {
 public:
  static constexpr float kVolumeStep = 0.1f;

  ClipRef click;
  ObjectRef dialog;               // shown by Open, hidden by Close
  CompRef<Label> volumeLabel;     // "80%"
  CompRef<Label> fullscreenLabel;  // "On" / "Off"
  CompRef<Label> autoAccelerateLabel;
  CompRef<Label> shortWaitsLabel;
  CompRef<Label> shadowsLabel;  // "Sun" (the sun's shadow map) / "Blobs only" (for a slow GPU)

  static void reflect(TypeBuilder<SettingsPanel>& t) {
    t.field("click", &SettingsPanel::click).field("dialog", &SettingsPanel::dialog, kRequired)
        .field("volumeLabel", &SettingsPanel::volumeLabel, kRequired)
        .field("fullscreenLabel", &SettingsPanel::fullscreenLabel, kRequired)
        .field("autoAccelerateLabel", &SettingsPanel::autoAccelerateLabel, kRequired)
        .field("shortWaitsLabel", &SettingsPanel::shortWaitsLabel)
        .field("shadowsLabel", &SettingsPanel::shadowsLabel)
        .op("Open", &SettingsPanel::Open).op("Close", &SettingsPanel::Close)
        .op("VolumeUp", &SettingsPanel::VolumeUp).op("VolumeDown", &SettingsPanel::VolumeDown)
        .op("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
        .op("ToggleAutoAccelerate", &SettingsPanel::ToggleAutoAccelerate)
        .op("ToggleShortWaits", &SettingsPanel::ToggleShortWaits)
        .op("ToggleSunShadows", &SettingsPanel::ToggleSunShadows);
  }

  void awake() override;
  void Open();
  void Close();
  void VolumeUp();
  void VolumeDown();
  void ToggleFullscreen();
  void ToggleAutoAccelerate();
  void ToggleShortWaits();
  void ToggleSunShadows();

  // The stored volume as the game uses it: 0..1; a bad stored value is
  // logged once and read as the nearest sound value (1 when not a number).
  static float storedVolume();

 private:
  void setVolume(float volume);
  void refresh();
  void playClick();
};

}  // namespace rw
