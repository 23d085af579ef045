#pragma once
// The desktop's native dialogs: a yes/no card drawn by the game over
// everything else, on a canvas of its own in the scene that survives scene
// changes. Yes opens the dialog's link through the URL opener; either answer
// closes the card and is reported through the shared completion
// notification. A dialog asked for while another shows waits under it.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"
#include "platform/services/dialogs/native_dialogs.h"

namespace rw::dialogs {

class LocalNativeDialogs : public NativeDialogs {
 public:
  LocalNativeDialogs();
  ~LocalNativeDialogs() override;

  void showYesNo(YesNoDialog dialog) override;

  bool isOpen() const { return !open_.empty(); }
  // The dialog on top; only while one is open.
  const YesNoDialog& top() const { return open_.back(); }
  size_t openCount() const { return open_.size(); }
  // Answers the dialog on top as its Yes or No button does; false when none is open.
  bool answer(bool yes);

 private:
  void rebuild();

  std::vector<YesNoDialog> open_;
  ObjectRef root_;
};

// NativeDialogBox, which the card's buttons call. Safe to call more than once.
void registerNativeDialogComponents(Registry& registry);

// The card's buttons call these.
class NativeDialogBox : public Component {
 public:
  LocalNativeDialogs* dialogs = nullptr;

  static void reflect(TypeBuilder<NativeDialogBox>& t) {
    t.op("Yes", &NativeDialogBox::Yes).op("No", &NativeDialogBox::No);
  }
  void Yes();
  void No();
};

}  // namespace rw::dialogs
