/*
 * Adds the UI's component types to a registry, each under its class name. Unlike
 * registerLocalServiceComponents, it does not look a name up first, so what a second call does is
 * up to Registry::add.
 */
#include "platform/ui/register_ui.h"

#include "platform/engine/reflection.h"
#include "platform/ui/event_system.h"
#include "platform/ui/loading_bar.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"

namespace rw {

void registerUiComponents(Registry& r) {
  r.add<UiRect>("UiRect");
  r.add<Canvas>("Canvas");
  r.add<Panel>("Panel");
  r.add<Label>("Label");
  r.add<Image>("Image");
  r.add<Button>("Button");
  r.add<InputField>("InputField");
  r.add<HoldButton>("HoldButton");
  r.add<KeyShortcut>("KeyShortcut");
  r.add<DragRelay>("DragRelay");
  r.add<ScrollList>("ScrollList");
  r.add<LoadingBar>("LoadingBar");
  r.add<EventSystem>("EventSystem");
  r.add<StandaloneInputModule>("StandaloneInputModule");
}

}  // namespace rw
