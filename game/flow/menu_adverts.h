#pragma once
// What the menus of "Main Menu" (main menu, garage, level selection) ask of
// the advert manager: the top banner, the rectangle banner shown over the
// loading waits, and an advert of a numbered sequence. The manager lives for
// the whole run of the game, not in this scene; when it exists it hands
// itself to the engine with
//   engine().provide<MenuAdverts>(this);
// and withdraws (provide<MenuAdverts>(nullptr)) when it goes. While nothing
// is provided the menus make none of these calls and never wait for one.

#include "platform/engine/engine.h"

namespace rw {

class MenuAdverts {
 public:
  // The sequences the menus request.
  static constexpr int kMenuPlaySequence = 0;
  static constexpr int kJumpLevelSequence = 0;
  static constexpr int kCareerLevelSequence = 1;
  static constexpr int kFreeDriveSequence = 2;
  static constexpr int kRewardedSequence = 5;

  virtual ~MenuAdverts() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Shows the next advert of sequence `sequence`; the menus never wait for it.
  virtual void ShowSequence(int sequence) = 0;
  virtual void ShowPylonBannerRectangle() = 0;
  virtual void HidePylonBannerRectangle() = 0;
};

// The advert manager, or nullptr while there is none.
inline MenuAdverts* menuAdverts() { return Engine::current().service<MenuAdverts>(); }

}  // namespace rw
