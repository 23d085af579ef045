#pragma once
// The UI's building blocks. They hold what is shown and what a tap does; the
// UI system lays them out and hit-tests them, and the renderer draws them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"

namespace rw {

class UiRect;
class Texture2D;

// A button's or field's call into a component: target object, component
// type, operation and, for operations that take one, its string argument.
// Component "GameObject" with operation "SetActive" and argument "true" or
// "false" shows or hides the target object itself.
struct UiBinding {
  static constexpr const char* kRecordName = "UiBinding";
  static constexpr const char* kObjectComponent = "GameObject";
  static constexpr const char* kSetActive = "SetActive";
  ObjectRef target;
  std::string component;
  std::string operation;
  std::string argument;

  static void reflect(RecordBuilder<UiBinding>& r) {
    r.field("target", &UiBinding::target)
        .field("component", &UiBinding::component)
        .field("operation", &UiBinding::operation)
        .field("argument", &UiBinding::argument);
  }
  bool bound() const { return !operation.empty(); }
  // Calls the bound operation; false with a message when it cannot be found.
  bool invoke(std::string* error) const;
  void check(std::vector<std::string>& problems, std::string_view what) const;
};

class Panel : public Component {
 public:
  glm::vec4 color{0.1f, 0.12f, 0.16f, 0.85f};
  float rounding = 12;
  bool modal = false;          // blocks every tap beneath it, wherever it lands
  bool raycastTarget = true;   // takes taps inside its rectangle
  std::string style;           // look hint for the renderer: "", "dialog", "hud", "loading"

  static void reflect(TypeBuilder<Panel>& t) {
    t.field("color", &Panel::color).field("rounding", &Panel::rounding).field("modal", &Panel::modal)
        .field("raycastTarget", &Panel::raycastTarget).field("style", &Panel::style);
  }
};

class Label : public Component {
 public:
  std::string text;
  float fontSize = 32;
  glm::vec4 color{1, 1, 1, 1};
  std::string align = "center";  // "left", "center" or "right"

  static void reflect(TypeBuilder<Label>& t) {
    t.field("text", &Label::text).field("fontSize", &Label::fontSize).field("color", &Label::color)
        .field("align", &Label::align);
  }
  void checkContent(std::vector<std::string>& problems) const override;
};

class Image : public Component {
 public:
  glm::vec4 color{1, 1, 1, 1};
  std::string sprite;  // a procedural picture name ("lock", "coin", "arrow", "star", "car") or empty
  float rounding = 0;
  bool raycastTarget = false;
  // A PNG under content/ shown instead of `sprite`, e.g. "textures/star_button.png".
  std::string texture;
  bool textureReadable = false;  // its pixels stay readable by game code (a tap mask reads them)
  // The part of the texture shown, in its pixels: x, y of the bottom-left
  // corner from the texture's bottom-left, width, height. No width: all of it.
  glm::vec4 spriteRect{0};

  static void reflect(TypeBuilder<Image>& t) {
    t.field("color", &Image::color).field("sprite", &Image::sprite).field("rounding", &Image::rounding)
        .field("raycastTarget", &Image::raycastTarget).field("texture", &Image::texture)
        .field("textureReadable", &Image::textureReadable).field("spriteRect", &Image::spriteRect);
  }
  void checkContent(std::vector<std::string>& problems) const override;

  // The texture, loaded on first use; null without one (a file that cannot be read is logged once).
  const Texture2D* spriteTexture() const;
  // Replaces the pixels spriteTexture() reads (pictures made at run time,
  // tests); what is drawn stays the file `texture` names.
  void setTexture(std::shared_ptr<const Texture2D> texture);
  // spriteRect, or the whole texture when it has no width; zero without a texture.
  glm::vec4 spritePixelRect() const;

 private:
  mutable std::shared_ptr<const Texture2D> texture_;
  mutable bool textureTried_ = false;
};

class Button : public Component {
 public:
  UiBinding onClick;
  std::vector<UiBinding> alsoOnClick;  // called after onClick, in order (a panel to show, ...)
  bool interactable = true;
  glm::vec4 color{0.95f, 0.6f, 0.1f, 1};
  float rounding = 14;
  bool firstFocus = false;  // keyboard and gamepad navigation starts here when it can be reached

  static void reflect(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick).field("alsoOnClick", &Button::alsoOnClick)
        .field("interactable", &Button::interactable).field("color", &Button::color)
        .field("rounding", &Button::rounding).field("firstFocus", &Button::firstFocus);
  }
  void checkContent(std::vector<std::string>& problems) const override;
  bool pressedLook = false;  // set while a pointer holds it
};

// A text entry. Its text lives in `textLabel`; every change calls
// onValueChanged; Enter while it takes typing calls onSubmit.
class InputField : public Component {
 public:
  CompRef<Label> textLabel;
  UiBinding onValueChanged;
  UiBinding onSubmit;
  int maxLength = 24;
  glm::vec4 color{1, 1, 1, 0.95f};

  static void reflect(TypeBuilder<InputField>& t) {
    t.field("textLabel", &InputField::textLabel, kRequired).field("onValueChanged", &InputField::onValueChanged)
        .field("onSubmit", &InputField::onSubmit).field("maxLength", &InputField::maxLength)
        .field("color", &InputField::color);
  }
  std::string text() const;
  // Replaces the text and announces the change, as one edit of the player's.
  void setText(std::string text);
  void checkContent(std::vector<std::string>& problems) const override;
  bool focused = false;
};

// A key that works a button of its screen instead of moving the focus (the
// garage's Left and Right browse). While its object is active the key is
// this screen's: it taps `button` when a tap at the button's centre would
// reach it, and does nothing while the button is hidden. A button covered by
// a dialog leaves the key to the dialog's navigation.
class KeyShortcut : public Component {
 public:
  std::string key;  // an Input key name: "left", "right", ...
  ObjectRef button;

  static void reflect(TypeBuilder<KeyShortcut>& t) {
    t.field("key", &KeyShortcut::key, kRequired).field("button", &KeyShortcut::button, kRequired);
  }
};

// A hold-to-press control (the HUD's pedals and steering): while a pointer
// holds it, the input axis `axis` reads `value`.
class HoldButton : public Component {
 public:
  std::string axis;
  float value = 1;
  glm::vec4 color{1, 1, 1, 0.35f};
  std::string sprite;

  static void reflect(TypeBuilder<HoldButton>& t) {
    t.field("axis", &HoldButton::axis).field("value", &HoldButton::value).field("color", &HoldButton::color)
        .field("sprite", &HoldButton::sprite);
  }
  void onDisable() override;
  void setHeld(bool held);
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

struct PointerEvent {
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
};

// Forwards the pointer drags over its area to listeners (the garage's orbit camera).
class DragRelay : public Component {
 public:
  using Listener = std::function<void(const PointerEvent&)>;
  void addDragListener(Listener l) { onDrag_.push_back(std::move(l)); }
  void addEndDragListener(Listener l) { onEndDrag_.push_back(std::move(l)); }
  void drag(const PointerEvent& e);
  void endDrag(const PointerEvent& e);

 private:
  std::vector<Listener> onDrag_;
  std::vector<Listener> onEndDrag_;
};

// A horizontally scrolling row: a drag that starts anywhere on the list (on
// one of its buttons too) slides `content` sideways, within the range that
// brings its first and its last child to the centre of the list. With `snap`
// the row then eases until the child nearest the centre sits on it. The row
// is moved through its UiRect's x, so it should be anchored on the left.
class ScrollList : public Component {
 public:
  ObjectRef content;
  bool snap = true;
  float snapSpeed = 10;  // easing rate per second of real time

  static void reflect(TypeBuilder<ScrollList>& t) {
    t.field("content", &ScrollList::content, kRequired)
        .field("snap", &ScrollList::snap)
        .field("snapSpeed", &ScrollList::snapSpeed)
        .op("ScrollTo", &ScrollList::ScrollTo);
  }
  void checkContent(std::vector<std::string>& problems) const override;
  void update() override;

  void beginDrag();
  void drag(const PointerEvent& e);
  void endDrag(const PointerEvent& e);
  // Eases the row until child `index` (a decimal number) of `content` is centred.
  void ScrollTo(std::string_view index);
  bool dragging() const { return dragging_; }

 private:
  struct Range {
    float lowest = 0;   // content x with the last child centred
    float highest = 0;  // content x with the first child centred
  };
  UiRect* contentRect() const;
  // Content x that centres each child, in child order; empty when nothing is laid out.
  std::vector<float> centringOffsets() const;

  bool dragging_ = false;
  bool easing_ = false;
  float target_ = 0;
  Range range_;
};

}  // namespace rw
