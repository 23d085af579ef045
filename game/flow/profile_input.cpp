/*
 * Greets the player and keeps their name in the progress store. awake branches on kOnce: a
 * returning player gets the stored name in the labels, while a first run sets the flag and, if no
 * name is stored, a default one. Edits are saved by onNameChange, and both continue buttons load
 * the splash scene.
 */
#include "game/flow/profile_input.h"

#include "game/progress/keys.h"
#include "game/shared/scene_access.h"
#include "game/shared/scenes.h"

namespace rw {

namespace {
std::string labelText(const CompRef<Label>& label) {
  const Label* l = label.get();
  return l ? l->text : std::string();
}
}  // namespace

void ProfileInput::awake() {
  if (progress::get(progress::kOnce) != 0) {
    setText(inputField, progress::get(progress::kProfileName));
    playerName = labelText(inputField);
    setActive(welcomeBack, true);
    setText(welcomeName, playerName);
    setText(welcomeName1, playerName);
    return;
  }
  // A first run cut short must not leave "Once" without the name it greets.
  auto together = progress::store().transaction();
  // `together` lives until awake returns, so both writes fall inside one transaction, as does the
  // early return below.
  progress::set(progress::kOnce, 1);
  if (!progress::get(progress::kProfileName).empty()) return;
  progress::set(progress::kProfileName, "Player1");
  playerName = progress::get(progress::kProfileName);
  setText(inputField, playerName);
  setText(welcomeName, playerName);
  setText(welcomeName1, "Player1");
}

void ProfileInput::onNameChange() { progress::set(progress::kProfileName, labelText(inputField)); }

// Reads the label for the greeting and stores nothing; saving is left to onNameChange.
void ProfileInput::ProfileName() {
  playerName = labelText(inputField);
  setActive(welcomePanel, true);
  setText(welcomeName, playerName);
}

void ProfileInput::WelcomeContinueButton() {
  setActive(welcomePanel, false);
  setActive(profileCanvas, false);
  engine().loadScene(scenes::kSplash);
}

void ProfileInput::WelcomeBackContinueButton() { engine().loadScene(scenes::kSplash); }

}  // namespace rw
