/*
 * Keeps the unanswered dialogs as a stack and draws only the newest, rebuilding the card whenever
 * the stack changes. A button press reaches the box component on the root canvas, which passes it
 * to the dialogs object as an answer to the top entry.
 */
#include "platform/services/dialogs/local_native_dialogs.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/overlay_ui.h"
#include "platform/services/url_opener.h"

namespace rw::dialogs {

using namespace rw::overlay;

void registerNativeDialogComponents(Registry& registry) {
  if (!registry.find("NativeDialogBox")) registry.add<NativeDialogBox>("NativeDialogBox");
}

LocalNativeDialogs::LocalNativeDialogs() { registerNativeDialogComponents(registry()); }

// The canvas may outlive this object, so its way back is cut; the buttons then do nothing.
LocalNativeDialogs::~LocalNativeDialogs() {
  if (!Engine::exists()) return;
  if (GameObject* root = root_.get()) {
    if (auto* box = root->getComponent<NativeDialogBox>()) box->dialogs = nullptr;
  }
}

void LocalNativeDialogs::showYesNo(YesNoDialog dialog) {
  logLine("dialog: \"" + dialog.title + "\"");
  open_.push_back(std::move(dialog));
  rebuild();
}

bool LocalNativeDialogs::answer(bool yes) {
  if (open_.empty()) return false;
  // Taken off the stack and redrawn before the listeners hear of it, so a listener that shows
  // another dialog finds the stack already settled.
  YesNoDialog answered = std::move(open_.back());
  open_.pop_back();
  rebuild();
  if (yes && !answered.url.empty()) urlOpener().open(answered.url);
  completion().notify(yes ? DialogState::Yes : DialogState::No);
  return true;
}

void LocalNativeDialogs::rebuild() {
  GameObject* root = root_.get();
  if (!root) {
    root = &canvas(Engine::current(), "NativeDialog", kNativeDialogOrder);
    root->addComponent<NativeDialogBox>()->dialogs = this;
    root_ = root->ref();
  }
  // Collected first, so that destroying children cannot upset the walk by index.
  std::vector<GameObject*> old;
  for (size_t i = 0; i < root->childCount(); ++i) old.push_back(root->child(i));
  for (GameObject* o : old) {
    o->setActive(false);
    Engine::current().destroy(*o);
  }
  // With nothing open the bare canvas stays, ready for the next dialog.
  if (open_.empty()) return;
  const YesNoDialog& d = open_.back();
  GameObject& layer = panel(*root, "Dialog", Place::fill(), kDim, 0, {}, true);
  GameObject& box = panel(layer, "Box", {{0, 0, 640, 340}, {0.5f, 0.5f}}, kCard, 24, "dialog");
  label(box, "Title", d.title, 38, kWhite, {{0, 36, 580, 50}, {0.5f, 0.0f}});
  label(box, "Message", d.message, 24, kMuted, {{0, 100, 560, 96}, {0.5f, 0.0f}});
  button(box, "NoButton", d.noLabel, kSlate, {{-140, -30, 230, 76}, {0.5f, 1.0f}}, {root->ref(), "NativeDialogBox", "No"});
  button(box, "YesButton", d.yesLabel, kGreen, {{140, -30, 230, 76}, {0.5f, 1.0f}}, {root->ref(), "NativeDialogBox", "Yes"});
}

void NativeDialogBox::Yes() {
  if (dialogs) dialogs->answer(true);
}

void NativeDialogBox::No() {
  if (dialogs) dialogs->answer(false);
}

}  // namespace rw::dialogs
