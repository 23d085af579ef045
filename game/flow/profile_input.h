/*
 * Declares the component behind the name screen, whose handlers are exposed by name through
 * reflect.
 */
#pragma once
// The first screen: the player's name on the first start, a welcome back
// afterwards, then on to the splash.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/ui/widgets.h"

namespace rw {

class ProfileInput : public Component {
 public:
  // Both shows the name and is the place it is read back from, so its text is what gets saved.
  CompRef<Label> inputField;
  CompRef<Label> welcomeName;
  CompRef<Label> welcomeName1;
  ObjectRef welcomePanel;
  ObjectRef welcomeBack;
  ObjectRef profileCanvas;

  static void reflect(TypeBuilder<ProfileInput>& t) {
    // reflect is a member, so it can bind the private playerName. No field here is marked
    // kRequired.
    t.field("playerName", &ProfileInput::playerName)
        .field("inputField", &ProfileInput::inputField)
        .field("welcomeName", &ProfileInput::welcomeName)
        .field("welcomeName1", &ProfileInput::welcomeName1)
        .field("welcomePanel", &ProfileInput::welcomePanel)
        .field("welcomeBack", &ProfileInput::welcomeBack)
        .field("profileCanvas", &ProfileInput::profileCanvas)
        .op("onNameChange", &ProfileInput::onNameChange)
        .op("ProfileName", &ProfileInput::ProfileName)
        .op("WelcomeContinueButton", &ProfileInput::WelcomeContinueButton)
        .op("WelcomeBackContinueButton", &ProfileInput::WelcomeBackContinueButton);
  }

  void awake() override;
  void onNameChange();
  void ProfileName();
  void WelcomeContinueButton();
  void WelcomeBackContinueButton();

 private:
  // The copy last used for a greeting; the lasting name is the one in the progress store.
  std::string playerName;
};

}  // namespace rw
