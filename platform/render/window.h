#pragma once
// The game's SDL window with its OpenGL 3.3 core context (GLES 3.0 subset).

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace rw::render {

struct WindowConfig {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  int msaaSamples = 4;  // 0 turns multisampling off; falls back to none when refused
  std::string title = "Ridgeway";
};

class Window {
 public:
  // Opens the window and makes its GL context current. Returns null and sets
  // *error (when given) to a plain message if SDL video or the GL context fails.
  static std::unique_ptr<Window> create(const WindowConfig& config, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void setFullscreen(bool fullscreen);  // desktop-resolution fullscreen
  void toggleFullscreen() { setFullscreen(!fullscreen()); }
  bool fullscreen() const;

  glm::ivec2 size() const;          // in window units (SDL mouse and touch coordinates)
  glm::ivec2 drawableSize() const;  // in framebuffer pixels
  // Window units to framebuffer pixels (they differ on high-DPI screens).
  glm::vec2 toDrawable(glm::vec2 windowPoint) const;
  void swap();

  int msaaSamples() const { return msaaSamples_; }
  const std::string& glRenderer() const { return glRenderer_; }  // e.g. "llvmpipe (LLVM 15...)"
  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int msaaSamples_ = 0;
  std::string glRenderer_;
  bool paced_ = false;             // off screen: swap() waits for the frame before (see there)
  void* previousFrame_ = nullptr;  // its fence
};

}  // namespace rw::render
