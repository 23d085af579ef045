// SDL's events as the game's input, fed as plain SDL_Event values (no window).

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/game_host.h"
#include "platform/engine/engine.h"
#include "platform/input/sdl_input.h"
#include "platform/scene/scene_view.h"
#include "platform/ui/widgets.h"
#include "tests/support/test_content.h"

namespace rw {
namespace {

// Two buttons that play bursts (a visible count), a modal dialog that can
// cover them, a hold control, and a field.
constexpr const char* kScene = R"({
  "scene": "Input",
  "objects": [
    { "name": "Left", "components": [ { "type": "ParticleBurst", "playOnAwake": false } ] },
    { "name": "Right", "components": [ { "type": "ParticleBurst", "playOnAwake": false } ] },
    { "name": "Ui", "components": [ { "type": "Canvas" }, { "type": "UiRect", "stretch": true } ],
      "children": [
        { "name": "LeftButton", "components": [ { "type": "UiRect", "rect": [100, 300, 200, 100] },
            { "type": "Button", "onClick": { "target": "/Left", "component": "ParticleBurst", "operation": "Play" } } ] },
        { "name": "RightButton", "components": [ { "type": "UiRect", "rect": [800, 300, 200, 100] },
            { "type": "Button", "onClick": { "target": "/Right", "component": "ParticleBurst", "operation": "Play" } } ] },
        { "name": "Pedal", "components": [ { "type": "UiRect", "rect": [1100, 500, 150, 150] },
            { "type": "HoldButton", "axis": "throttle", "value": 1 } ] },
        { "name": "Field", "components": [ { "type": "UiRect", "rect": [400, 50, 400, 80] },
            { "type": "InputField", "textLabel": "./Text" } ],
          "children": [ { "name": "Text", "components": [ { "type": "UiRect", "stretch": true }, { "type": "Label" } ] } ] },
        { "name": "Dialog", "active": false, "components": [ { "type": "UiRect", "stretch": true },
            { "type": "Panel", "modal": true } ] }
      ] }
  ]
})";

// A whole game host without a window. The input is built from parts of the host, so it is created
// after it and, being declared later, destroyed before it.
struct Fixture {
  testing::TestContent content;
  std::unique_ptr<GameHost> host;
  std::unique_ptr<SdlInput> input;
  Fixture() {
    content.addScene("input.json", kScene);
    host = std::make_unique<GameHost>(content.host());
    std::string error;
    // A constructor cannot use ASSERT, so a failed boot is recorded here and the test goes on.
    if (!host->boot("Input", &error)) ADD_FAILURE() << error;
    input = std::make_unique<SdlInput>(host->engine(), host->ui(), host->keys());
    // The logical screen is 1280 x 720, so mouse positions in these tests are logical positions
    // times 1.5.
    input->setWindowSize({1920, 1080});  // the logical screen at 1.5 times
  }
  // The path must name an object with a ParticleBurst: neither lookup is checked for null.
  int plays(const char* path) { return host->engine().findByPath(path)->getComponent<ParticleBurst>()->plays(); }
  void send(SDL_Event e) { input->handle(e); }
  void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    send(e);
  }
  // Motion and button events keep their position in different members of the SDL union, so the
  // type decides which one is filled.
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    send(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
  // mouse.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    send(e);
  }
};

TEST(SdlInput, NamesTheKeysTheGameReads) {
  // F5 stands for the keys the game has no use for: they get an empty name.
  const std::pair<SDL_Keycode, const char*> keys[] = {
      {SDLK_LEFT, "left"}, {SDLK_w, "w"},        {SDLK_SPACE, "space"}, {SDLK_ESCAPE, "escape"},
      {SDLK_F11, "f11"},   {SDLK_RETURN, "return"}, {SDLK_7, "7"},       {SDLK_F5, ""}};
  for (auto [code, name] : keys) EXPECT_EQ(inputKeyName(code), name) << name;
}

TEST(SdlInput, KeysAreHeldUntilReleasedAndF11AsksForFullscreen) {
  Fixture f;
  f.key(SDLK_a, true);
  EXPECT_TRUE(f.host->engine().input().keyHeld("a"));
  f.host->frame();
  EXPECT_TRUE(f.host->engine().input().keyHeld("a"));
  f.key(SDLK_a, false);
  EXPECT_FALSE(f.host->engine().input().keyHeld("a"));
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  // Calls handle directly, because the send helper drops the returned request.
  EXPECT_EQ(f.input->handle(e), SdlInput::Request::ToggleFullscreen);
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_EQ(f.input->handle(e), SdlInput::Request::FocusLost);
}

TEST(SdlInput, AClickTapsWhatTheHeadlessHitTestFindsAtTheScaledPoint) {
  Fixture f;
  // (200, 350) logical is (300, 525) in the 1920 x 1080 window.
  f.mouse(SDL_MOUSEBUTTONDOWN, 300, 525);
  f.mouse(SDL_MOUSEBUTTONUP, 300, 525);
  EXPECT_EQ(f.plays("/Left"), 1);
  EXPECT_EQ(f.plays("/Right"), 0);
  // A click that ends on another button taps nothing.
  f.mouse(SDL_MOUSEBUTTONDOWN, 300, 525);
  // 1350 / 1.5 is 900, inside the right button, which spans 800 to 1000. The sum stays at 1, so
  // neither the button pressed nor the one released on has played.
  f.mouse(SDL_MOUSEBUTTONUP, 1350, 525);
  EXPECT_EQ(f.plays("/Left") + f.plays("/Right"), 1);
  // Under a modal dialog the button is out of reach.
  f.host->engine().findByPath("/Ui/Dialog")->setActive(true);
  f.mouse(SDL_MOUSEBUTTONDOWN, 300, 525);
  f.mouse(SDL_MOUSEBUTTONUP, 300, 525);
  EXPECT_EQ(f.plays("/Left"), 1);
}

TEST(SdlInput, MouseMovementIsTheMouseAxesInTenthsOfALogicalPixelUpPositive) {
  Fixture f;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 150;
  e.motion.y = 150;
  // 30 window pixels / 1.5 give 20 logical ones, and a tenth of that is 2.0. SDL counts y
  // downwards, so -15 turns into +1.0.
  e.motion.xrel = 30;   // 20 logical pixels right
  e.motion.yrel = -15;  // 10 up
  f.send(e);
  const Input& input = f.host->engine().input();
  EXPECT_FLOAT_EQ(input.pointerPosition().x, 100.0f);
  f.mouse(SDL_MOUSEBUTTONDOWN, 150, 150);
  // The same motion is sent a second time, now with the button down. The axis reads 2.0, one
  // event's worth, and not the sum of both.
  f.send(e);
  EXPECT_FLOAT_EQ(input.axis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 1.0f);
}

TEST(SdlInput, ASecondFingerHoldsTheHudPedalWhileTheFirstTaps) {
  Fixture f;
  Input& input = f.host->engine().input();
  // The points are written in logical pixels over the screen size: (200, 350) is the middle of the
  // left button and (1175, 575) the middle of the pedal.
  f.finger(SDL_FINGERDOWN, 1, 200.0f / 1280.0f, 350.0f / 720.0f);
  f.finger(SDL_FINGERDOWN, 2, 1175.0f / 1280.0f, 575.0f / 720.0f);
  EXPECT_FLOAT_EQ(input.virtualAxis("throttle"), 1.0f);
  // Lifting finger 1 completes its tap and must not let go of the pedal, so each finger has to be
  // followed by its id.
  f.finger(SDL_FINGERUP, 1, 200.0f / 1280.0f, 350.0f / 720.0f);
  EXPECT_EQ(f.plays("/Left"), 1);
  EXPECT_FLOAT_EQ(input.virtualAxis("throttle"), 1.0f);
  f.finger(SDL_FINGERUP, 2, 1175.0f / 1280.0f, 575.0f / 720.0f);
  EXPECT_FLOAT_EQ(input.virtualAxis("throttle"), 0.0f);
}

TEST(SdlInput, AutoAccelerateGivesFullThrottleOnlyWhileDrivingAndNotBraking) {
  Fixture f;
  Input& input = f.host->engine().input();
  // The first argument says whether the player is driving, the second whether the setting is on.
  // Throttle needs both.
  f.input->update(false, true);
  EXPECT_FLOAT_EQ(input.virtualAxis("throttle"), 0.0f);
  f.input->update(true, true);
  EXPECT_FLOAT_EQ(input.virtualAxis("throttle"), 1.0f);
  // The brake key wins over the automatic throttle while it is held.
  input.pressKey("s");
  f.input->update(true, true);
  EXPECT_FLOAT_EQ(input.virtualAxis("throttle"), 0.0f);
  input.releaseKey("s");
  f.host->frame();
  f.input->update(true, false);
  EXPECT_FLOAT_EQ(input.virtualAxis("throttle"), 0.0f);
}

TEST(SdlInput, TabAndArrowsMoveTheFocusAndEnterTapsIt) {
  Fixture f;
  UiNavigator& nav = f.input->navigator();
  EXPECT_EQ(nav.focus(), nullptr);
  f.key(SDLK_TAB, true);  // top to bottom: the field first
  ASSERT_NE(nav.focus(), nullptr);
  EXPECT_EQ(nav.focus()->name(), "Field");
  f.key(SDLK_TAB, true);
  EXPECT_EQ(nav.focus()->name(), "LeftButton");
  // Both buttons start at height 300, so the right arrow goes straight across from one to the
  // other.
  f.key(SDLK_RIGHT, true);
  EXPECT_EQ(nav.focus()->name(), "RightButton");
  f.key(SDLK_RETURN, true);
  EXPECT_EQ(f.plays("/Right"), 1);
  // A pointer hides the ring; a modal dialog takes the focus away.
  f.mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  // (10, 10) lies on none of the controls, so it is the use of the pointer itself that clears the
  // focus.
  f.mouse(SDL_MOUSEBUTTONUP, 10, 10);
  EXPECT_EQ(nav.focus(), nullptr);
  f.host->engine().findByPath("/Ui/Dialog")->setActive(true);
  // The dialog covers the other controls and has none of its own, so Tab finds nothing to focus.
  f.key(SDLK_TAB, true);
  EXPECT_EQ(nav.focus(), nullptr);
}

TEST(SdlInput, TypedTextGoesToTheTappedFieldAndBackspaceTakesOneCharacter) {
  Fixture f;
  // (900, 135) in the window is (600, 90) logical, the middle of the field. Text goes nowhere
  // useful until the field has been tapped.
  f.mouse(SDL_MOUSEBUTTONDOWN, 900, 135);
  f.mouse(SDL_MOUSEBUTTONUP, 900, 135);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // SDL's text member is a small fixed array, so the copy is bounded by its size.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "Zoë");
  f.send(e);
  InputField* field = f.host->engine().findByPath("/Ui/Field")->getComponent<InputField>();
  EXPECT_EQ(field->text(), "Zoë");
  f.key(SDLK_BACKSPACE, true);
  // "ë" takes two bytes in UTF-8 and both must go; removing one would leave broken text.
  EXPECT_EQ(field->text(), "Zo");
  // The field uses up the key, so the game must not see it as held.
  EXPECT_FALSE(f.host->engine().input().keyHeld("backspace"));
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// An advert over the whole screen: clicks, Enter and the back key are its.
TEST(SdlInput, AFullScreenAdvertTakesTheClicksAndTheBackKey) {
  Fixture f;
  ads::AdScreen& screen = f.host->adverts().screen();
  ads::FullScreenAdvert advert;
  advert.kind = ads::FullScreenKind::Interstitial;
  screen.present(advert);
  f.mouse(SDL_MOUSEBUTTONDOWN, 300, 525);
  f.mouse(SDL_MOUSEBUTTONUP, 300, 525);
  // The click lands on the left button's place, but the advert lies over it.
  EXPECT_EQ(f.plays("/Left"), 0);
  f.key(SDLK_ESCAPE, true);
  EXPECT_FALSE(f.host->engine().input().keyHeld("escape")) << "the game does not see the back key";
  EXPECT_NE(screen.top(), nullptr) << "before its close button shows, back does nothing";
  f.key(SDLK_ESCAPE, false);
  // Enough frames for the advert's close button to appear. Until then the back key is swallowed
  // without effect.
  for (int i = 0; i < 130; ++i) f.host->frame();
  f.key(SDLK_ESCAPE, true);
  EXPECT_EQ(screen.top(), nullptr) << "with its close button shown, back closes it";
  f.key(SDLK_ESCAPE, false);
  // The same click as at the start now gets through, so closing the advert gives the input back to
  // the game.
  f.mouse(SDL_MOUSEBUTTONDOWN, 300, 525);
  f.mouse(SDL_MOUSEBUTTONUP, 300, 525);
  EXPECT_EQ(f.plays("/Left"), 1);
}

// A banner takes the clicks on its own rectangle only.
TEST(SdlInput, ABannerTakesOnlyTheClicksOnItsRectangle) {
  Fixture f;
  ads::AdScreen& screen = f.host->adverts().screen();
  bool clicked = false;
  ads::OnScreenBanner banner;
  banner.id = screen.newId();
  banner.size = ads::AdSize::MediumRectangle;
  // The banner ends at height 250 and the button starts at 300, so they share columns but do not
  // overlap.
  banner.position = ads::AdPosition::TopLeft;  // (0, 0, 300, 250), just above the left button
  banner.onClick = [&] { clicked = true; };
  screen.putBanner(banner);
  f.mouse(SDL_MOUSEBUTTONDOWN, 150, 300);  // (100, 200) logical: the banner
  f.mouse(SDL_MOUSEBUTTONUP, 150, 300);
  EXPECT_EQ(f.plays("/Left"), 0);
  // A frame is run before the banner's callback is checked.
  f.host->frame();
  EXPECT_TRUE(clicked);
  f.mouse(SDL_MOUSEBUTTONDOWN, 300, 570);  // (200, 380): the button's lower half, beside the banner
  f.mouse(SDL_MOUSEBUTTONUP, 300, 570);
  EXPECT_EQ(f.plays("/Left"), 1);
  // hitTest takes logical points, so nothing is scaled here. (100, 300) is the exact top left
  // corner of the button, which counts as inside.
  EXPECT_EQ(f.host->ui().hitTest({100, 200}).describe(), "a banner advert");
  EXPECT_EQ(f.host->ui().hitTest({100, 300}).describe(), "/Ui/LeftButton (Button)");
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The HUD draws its on-screen pedals for touch and mouse players only; what
// decides it is the input used last, and using it changes no control.
TEST(SdlInput, TheOnScreenControlsFollowTheInputUsedLast) {
  Fixture f;
  // Before any input at all the pointer counts as last used, so a touch player sees the pedals
  // from the start.
  EXPECT_TRUE(f.input->pointerLastUsed());
  f.key(SDLK_UP, true);
  f.key(SDLK_UP, false);
  EXPECT_FALSE(f.input->pointerLastUsed());
  f.mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  f.mouse(SDL_MOUSEBUTTONUP, 10, 10);
  EXPECT_TRUE(f.input->pointerLastUsed());
  // A controller button counts as the keyboard does: it turns the pointer state off.
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  f.send(pad);
  EXPECT_FALSE(f.input->pointerLastUsed());
  f.finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  f.finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  EXPECT_TRUE(f.input->pointerLastUsed());
  // Only the answer of pointerLastUsed changes. The pedal object stays active throughout.
  EXPECT_TRUE(f.host->engine().findByPath("/Ui/Pedal")->activeInHierarchy());
}

}  // namespace
}  // namespace rw
