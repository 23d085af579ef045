#pragma once
// The game in a window: an SDL window with its GL context, the scene and UI
// drawn every frame, the sound device, and SDL's keyboard, mouse, touch and
// gamepad as the game's input. GameHost opens one when asked; without it the
// game runs headless and never starts SDL video, GL or audio.
//
// Once per frame: beginFrame() (events in, before the engine's frame), then
// the engine's frame, whose presentFrame() draws and swaps.

#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/subsystem.h"

namespace rw {

class AdvertHost;
class AudioSystem;
class Engine;
class UiSystem;
class SdlInput;
class PlayerKeys;
namespace audio {
class MixerBackend;
}
namespace render {
class Window;
class SceneRenderer;
class SceneMeshes;
struct Image;
}  // namespace render
namespace ui {
class UiDrawer;
class UiPainter;
class AdPainter;
}  // namespace ui

struct WindowOptions {
  glm::ivec2 size{1280, 720};  // landscape 16:9 unless asked otherwise
  bool vsync = true;
  bool audio = true;           // false: silent, the device is not opened
  bool followSettings = true;  // fullscreen follows the stored setting (scripted runs keep their size)
  int msaaSamples = 4;
  bool fastOnSoftwareGl = false;  // no multisampling when the GL is Mesa's CPU renderer (played windows)
  bool drawEveryFrame = true;     // false: draws only for screenshots (off screen runs nobody watches)
};

class WindowHost : public Subsystem {
 public:
  // Opens the window, the renderers and (if it can) the sound; nullptr with
  // a plain reason in *error when there is no window or no GL context.
  // `meshes` and `adverts` (drawn over the UI; may be null) must outlive the host.
  static std::unique_ptr<WindowHost> open(Engine& engine, UiSystem& ui, PlayerKeys& keys, render::SceneMeshes& meshes,
                                          AdvertHost* adverts, const std::filesystem::path& contentDir,
                                          const WindowOptions& options, std::string* error);
  ~WindowHost() override;

  // Takes the window's events into the game's input; a closed window asks the
  // game to quit. `driving`: a player vehicle takes the controls now.
  void beginFrame(bool driving);
  void presentFrame() override;

  // Draws the game as it is now and saves it as PNG (the frame is not advanced).
  bool screenshot(const std::filesystem::path& png, std::string* error);
  render::Image capture();

  static constexpr double kNoticeSeconds = 8.0;
  // A small notice at the foot of the window for a few seconds (a save problem).
  void showNotice(const std::string& text);

  render::Window& window() { return *window_; }
  render::SceneRenderer& sceneRenderer() { return *scene_; }
  const std::string& glRenderer() const;
  bool audible() const { return backend_ != nullptr; }

 private:
  WindowHost(Engine& engine, UiSystem& ui);
  void draw();
  void syncSettings();
  void setFullscreen(bool fullscreen);
  void pauseRunOnFocusLoss();
  // The window's size in window units changed: the input and the adverts' hit test follow.
  void windowResized();

  Engine& engine_;
  UiSystem& ui_;
  AudioSystem& audio_;
  std::unique_ptr<render::Window> window_;  // first: the GL context outlives everything below
  std::unique_ptr<render::SceneRenderer> scene_;
  std::unique_ptr<ui::UiDrawer> drawer_;
  std::unique_ptr<ui::UiPainter> painter_;
  std::unique_ptr<ui::AdPainter> adPainter_;
  AdvertHost* adverts_ = nullptr;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<audio::MixerBackend> backend_;
  bool followFullscreen_ = true;
  bool drawEveryFrame_ = true;
  int appliedFullscreen_ = -1;
  std::string notice_;
  double noticeUntil_ = 0.0;  // real seconds since start
};

}  // namespace rw
