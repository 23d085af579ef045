#pragma once
// Draws what the local advert networks have on screen, over the game's UI:
// banners at their positions, and the top full-screen advert, an
// interstitial with its close button once it may close, or a rewarded video
// with its countdown, progress bar and skip button. The house adverts' art
// is drawn from shapes and the UI's sprites, so it is sharp at any size.
// Everything sits on the 1280 x 720 layout, anchored to the window's edges,
// exactly where the advert screen's hit test looks.

#include <glm/glm.hpp>

namespace rw::ads {
class AdScreen;
struct Promotion;
}  // namespace rw::ads

namespace rw::ui {

class UiDrawer;

class AdPainter {
 public:
  explicit AdPainter(UiDrawer& drawer) : d_(drawer) {}

  // `framebuffer`: the window's size in pixels. Draws over what it holds.
  void paint(const ads::AdScreen& screen, glm::ivec2 framebuffer);

 private:
  void banner(const ads::AdScreen& screen, size_t index, glm::vec4 visible);
  void interstitial(const ads::AdScreen& screen, glm::vec4 visible);
  void rewardedVideo(const ads::AdScreen& screen, glm::vec4 visible);
  // The promotion's picture inside `r`; `time` moves what moves in it.
  void art(const ads::Promotion& p, glm::vec4 r, double time);
  void badge(glm::vec2 at, const char* brand, float size);
  void closeButton(glm::vec4 r);

  UiDrawer& d_;
};

}  // namespace rw::ui
