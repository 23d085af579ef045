/*
 * Opens an SDL window with an OpenGL context, converts between window and pixel coordinates, and
 * presents frames. create builds everything in stages on one Window object, so an early return
 * leaves the clean-up to the destructor. On SDL's "offscreen" driver swap also paces the frames
 * itself, using a fence carried from one call to the next.
 */
#include "platform/render/window.h"

#include <SDL2/SDL.h>

#include <string_view>

#include "platform/engine/log.h"
#include "platform/render/gl.h"

namespace rw::render {
namespace {

// SDL reads these when the window and context are created, so they have to be set again before
// each attempt.
void setContextAttributes(int msaaSamples) {
#if defined(RW_GLES)
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaaSamples > 0 ? msaaSamples : 0);
}

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowConfig& config, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    setError(error, std::string("window: SDL video could not start: ") + SDL_GetError());
    return nullptr;
  }
  // Made only once the video subsystem is up, because the destructor always shuts that down again.
  std::unique_ptr<Window> window(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // Multisampling first; a driver that refuses it gets a plain context instead.
  std::string lastError;
  // A request for 4 samples tries 4, then 0. A request for 0 stops after one attempt, and a
  // negative one goes straight to 0.
  for (int samples : {config.msaaSamples, 0}) {
    if (samples < 0) continue;
    setContextAttributes(samples);
    window->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (window->window_) window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_) {
      window->msaaSamples_ = samples;
      break;
    }
    // Read before the window is destroyed, since further SDL calls may replace the message.
    lastError = SDL_GetError();
    if (window->window_) SDL_DestroyWindow(window->window_);
    // Cleared so that neither the next attempt nor the destructor meets the destroyed window.
    window->window_ = nullptr;
    if (samples == 0) break;
  }
  if (!window->context_) {
    setError(error, std::string("window: no OpenGL 3.3 core context (video driver '") +
                        (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
                        "'): " + lastError);
    return nullptr;  // the destructor releases the video subsystem
  }
  if (window->msaaSamples_ > 0) {
    // The driver may grant another sample count than the one asked for, so the real one is read
    // back.
    int granted = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &granted) == 0) window->msaaSamples_ = granted;
  } else if (config.msaaSamples > 0) {
    logLine("window: multisampling refused, drawing without anti-aliasing");
  }
  // -1 asks for adaptive sync, which lets a late frame show at once; where that is unsupported,
  // ordinary sync is used.
  if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!config.vsync) SDL_GL_SetSwapInterval(0);

  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!renderer || !version) {
    setError(error, "window: the OpenGL context answers no GL_RENDERER/GL_VERSION");
    return nullptr;
  }
  window->glRenderer_ = std::string(renderer) + ", " + version;
  const char* driver = SDL_GetCurrentVideoDriver();
  window->paced_ = driver && std::string_view(driver) == "offscreen";
  return window;
}

Window::~Window() {
  // The fence belongs to the context, so it goes first, then the context, then the window it was
  // made for.
  if (previousFrame_) glDeleteSync(static_cast<GLsync>(previousFrame_));
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    logLine(std::string("window: fullscreen switch failed: ") + SDL_GetError());
}

bool Window::fullscreen() const {
  // The desktop flag contains the plain fullscreen bit, so this is true for either kind of
  // fullscreen.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

glm::ivec2 Window::size() const {
  glm::ivec2 s{0};
  SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

// In pixels, which can exceed size() on a high-DPI display.
glm::ivec2 Window::drawableSize() const {
  glm::ivec2 s{0};
  SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

glm::vec2 Window::toDrawable(glm::vec2 windowPoint) const {
  const glm::vec2 windowSize = size();
  // Avoids dividing by zero. Otherwise, with a 1280 x 720 window on 2560 x 1440 pixels, (100, 50)
  // becomes (200, 100).
  if (windowSize.x <= 0 || windowSize.y <= 0) return windowPoint;
  return windowPoint * glm::vec2(drawableSize()) / windowSize;
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
  if (!paced_) return;
  // Off screen a swap shows nothing and waits for nothing, so frames would
  // pile up in the driver's queue and a later call would wait for all of
  // them at once: as a window's swap does, the frame before this one must be
  // drawn before the next begins.
  if (previousFrame_) {
    // The flush bit makes sure the fence is submitted, or the wait might never see it signalled.
    // The limit is in nanoseconds: five seconds.
    glClientWaitSync(static_cast<GLsync>(previousFrame_), GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(5'000'000'000));
    glDeleteSync(static_cast<GLsync>(previousFrame_));
  }
  // Marks the end of the commands issued so far; the next swap waits on it, then replaces it.
  previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace rw::render
