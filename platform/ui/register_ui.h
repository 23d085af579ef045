#pragma once

namespace rw {
class Registry;
// UiRect, Canvas, Panel, Label, Image, Button, InputField, HoldButton,
// DragRelay, ScrollList and LoadingBar.
void registerUiComponents(Registry& registry);
}  // namespace rw
