/*
 * Ties the engine to a real window: it opens the window, renderers, input and sound, then joins
 * the engine as a subsystem. beginFrame turns window events into requests, applies the stored
 * settings and updates the input; presentFrame draws the scene, the interface and the adverts,
 * then swaps. The window's size feeds both the input and the advert area, so a size change must go
 * through windowResized. Screenshots use the same drawing path.
 */
#include "app/window_host.h"

#include "app/advert_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "game/flow/settings_panel.h"
#include "game/play/run_pause.h"
#include "game/progress/keys.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/sdl_input.h"
#include "platform/render/image.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ad_painter.h"
#include "platform/render/ui_draw.h"
#include "platform/render/ui_painter.h"
#include "platform/render/window.h"
#include "platform/scene/scene_meshes.h"
#include "platform/ui/ui_system.h"

namespace rw {

// The audio service is kept: the window closes after the engine, and unhooks its device from it then.
WindowHost::WindowHost(Engine& engine, UiSystem& ui)
    : engine_(engine), ui_(ui), audio_(engine.service<AudioSystem>()) {}

std::unique_ptr<WindowHost> WindowHost::open(Engine& engine, UiSystem& ui, PlayerKeys& keys,
                                             render::SceneMeshes& meshes, AdvertHost* adverts,
                                             const std::filesystem::path& contentDir, const WindowOptions& options,
                                             std::string* error) {
  std::unique_ptr<WindowHost> host(new WindowHost(engine, ui));
  host->adverts_ = adverts;
  render::WindowConfig config;
  config.width = options.size.x;
  config.height = options.size.y;
  config.vsync = options.vsync;
  config.msaaSamples = options.msaaSamples;
  host->window_ = render::Window::create(config, error);
  if (!host->window_) return nullptr;
  // Drawn by the CPU, multisampling costs a third of the frame rate: played
  // windows go without it there, pictures keep it.
  const std::string& gl = host->window_->glRenderer();
  const bool software = gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
                        gl.find("swrast") != std::string::npos;
  if (software && options.fastOnSoftwareGl && host->window_->msaaSamples() > 0) {
    // The renderer's name is known only once a window exists, so the multisampled one is closed
    // and a second opened with no samples.
    host->window_.reset();
    config.msaaSamples = 0;
    host->window_ = render::Window::create(config, error);
    if (!host->window_) return nullptr;
  }
  logLine("window: " + host->window_->glRenderer());

  // The window comes first because these need its GL context, and the painters come after the
  // drawer they borrow. An early return destroys the half-built host, so the destructor must cope
  // with members that are still null.
  host->scene_ = std::make_unique<render::SceneRenderer>(meshes);
  host->drawer_ = std::make_unique<ui::UiDrawer>();
  const std::filesystem::path fonts = contentDir / "fonts";
  if (!host->scene_->init(error) ||
      !host->drawer_->init(ui::UiFonts{fonts / "DejaVuSans-Bold.ttf", fonts / "DejaVuSans.ttf"}, error))
    return nullptr;
  host->painter_ = std::make_unique<ui::UiPainter>(*host->drawer_);
  host->adPainter_ = std::make_unique<ui::AdPainter>(*host->drawer_);
  host->input_ = std::make_unique<SdlInput>(engine, ui, keys);
  // Needs input_, which it hands the window size.
  host->windowResized();
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // pads are optional: no controller support is no error

  if (options.audio) {
    std::string reason;
    host->backend_ = audio::MixerBackend::open(contentDir / "sounds", &reason);
    if (host->backend_) host->audio_.setBackend(host->backend_.get());
    else logLine("audio: no sound device, the game runs silent (" + reason + ")");
  }
  host->followFullscreen_ = options.followSettings;
  host->drawEveryFrame_ = options.drawEveryFrame;
  const glm::ivec2 drawable = host->window_->drawableSize();
  engine.screen().width = drawable.x;
  engine.screen().height = drawable.y;
  // Joined last, so the engine is never given a host whose set-up failed.
  engine.addSubsystem(host.get());
  return host;
}

WindowHost::~WindowHost() {
  // The audio service was given a bare pointer to the backend, so it is unhooked before the reset
  // below; a different backend set since then is left alone.
  if (backend_ && audio_.backend() == backend_.get()) audio_.setBackend(nullptr);
  // The engine may already be gone or replaced, so engine_ is compared with the current one before
  // it is used.
  if (Engine::exists() && &Engine::current() == &engine_) engine_.removeSubsystem(this);
  // GL objects go while the context is still current.
  adPainter_.reset();
  painter_.reset();
  drawer_.reset();
  scene_.reset();
  input_.reset();
  backend_.reset();
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

const std::string& WindowHost::glRenderer() const { return window_->glRenderer(); }

void WindowHost::beginFrame(bool driving) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (input_->handle(event)) {
      case SdlInput::Request::Quit: engine_.quit(0); break;
      case SdlInput::Request::ToggleFullscreen:
        setFullscreen(!window_->fullscreen());
        // Stored at once so that syncSettings below sees no difference: going fullscreen makes
        // both the setting and appliedFullscreen_ 1. With followFullscreen_ on, a setting left at
        // 0 would switch the window straight back.
        progress::set(progress::kFullscreen, window_->fullscreen() ? 1 : 0);
        break;
      case SdlInput::Request::FocusLost: pauseRunOnFocusLoss(); break;
      case SdlInput::Request::Resized: {
        windowResized();
        const glm::ivec2 drawable = window_->drawableSize();
        // The engine's screen is in drawable pixels, which can outnumber window units on a
        // high-density display.
        engine_.screen().width = drawable.x;
        engine_.screen().height = drawable.y;
        break;
      }
      case SdlInput::Request::None: break;
    }
  }
  syncSettings();
  input_->update(driving, progress::get(progress::kAutoAccelerate) != 0);
}

void WindowHost::syncSettings() {
  const int fullscreen = progress::get(progress::kFullscreen) != 0 ? 1 : 0;
  if (followFullscreen_ && fullscreen != appliedFullscreen_) {
    // The first look only records a windowed start; later changes come from the settings panel.
    if (appliedFullscreen_ >= 0 || fullscreen) setFullscreen(fullscreen != 0);
    appliedFullscreen_ = fullscreen;
  }
  scene_->setSunShadows(progress::get(progress::kSunShadows) != 0);
  const float volume = SettingsPanel::storedVolume();
  // This runs every frame, so the mixer is told only when the volume differs.
  if (volume != audio_.masterVolume()) audio_.setMasterVolume(volume);
}

void WindowHost::setFullscreen(bool fullscreen) {
  window_->setFullscreen(fullscreen);
  appliedFullscreen_ = fullscreen ? 1 : 0;
  windowResized();
}

void WindowHost::pauseRunOnFocusLoss() { pauseRunningLevels(engine_); }

void WindowHost::showNotice(const std::string& text) {
  notice_ = text;
  // Counted in real time, so the notice expires even while game time is stopped or slowed. A new
  // notice replaces the old one and restarts the count.
  noticeUntil_ = engine_.clock().realtimeSinceStartup() + kNoticeSeconds;
}

void WindowHost::draw() {
  const glm::ivec2 size = window_->drawableSize();
  // Later passes paint over earlier ones, so adverts cover the interface and the interface covers
  // the scene.
  scene_->draw(engine_, size);
  ui::UiPainter::Overlay overlay;
  overlay.focus = input_->navigator().focus();
  overlay.holdControls = input_->pointerLastUsed();
  // An expired notice stays stored but is no longer handed to the painter.
  if (!notice_.empty() && engine_.clock().realtimeSinceStartup() < noticeUntil_) overlay.notice = notice_;
  painter_->paint(ui_, engine_, size, overlay);
  if (adverts_) adPainter_->paint(adverts_->screen(), size);
}

void WindowHost::windowResized() {
  // Takes the size in window units, as SDL's mouse events use them, not the drawable size; the
  // adverts get the visible area in logical units.
  input_->setWindowSize(window_->size());
  if (adverts_) adverts_->setVisible(ui::UiViewport::fit(window_->size(), UiSystem::kLogicalSize).visibleLogicalRect());
}

void WindowHost::presentFrame() {
  if (!drawEveryFrame_) return;  // capture() draws the frame a screenshot takes
  // Nothing to see while minimised; the game goes on.
  if (SDL_GetWindowFlags(window_->sdl()) & SDL_WINDOW_MINIMIZED) {
    // No swap happens here to pace the loop, so the short wait keeps it from spinning at full
    // speed.
    SDL_Delay(10);
    return;
  }
  draw();
  window_->swap();
}

render::Image WindowHost::capture() {
  // Draws afresh and reads before a swap, since the back buffer's content is undefined after one.
  // This also works with drawEveryFrame_ off.
  draw();
  return render::readFramebuffer(window_->drawableSize());
}

bool WindowHost::screenshot(const std::filesystem::path& png, std::string* error) {
  if (png.has_parent_path()) {
    // A failure to make the folder is not reported here; the result and the message come from the
    // write.
    std::error_code ec;
    std::filesystem::create_directories(png.parent_path(), ec);
  }
  return render::writePng(capture(), png, error);
}

}  // namespace rw
