#pragma once
// What the game's screens ask of the advert manager: the top banner, the
// rectangle banner shown over the loading waits, and an advert of a numbered
// sequence. The menus of "Main Menu" (main menu, garage, level selection) and
// the result screen all call it through this one seam. The manager lives for
// the whole run of the game, in no one scene; when it exists it hands itself
// to the engine with
//   engine().provide<Adverts>(this);
// and withdraws (provide<Adverts>(nullptr)) when it goes. While nothing is
// provided the screens make none of these calls and never wait for one.

#include "platform/engine/engine.h"

namespace rw {

class Adverts {
 public:
  // The sequences the menus request.
  static constexpr int kMenuPlaySequence = 0;
  static constexpr int kJumpLevelSequence = 0;
  static constexpr int kCareerLevelSequence = 1;
  static constexpr int kFreeDriveSequence = 2;
  static constexpr int kRewardedSequence = 5;

  virtual ~Adverts() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Shows the next advert of sequence `sequence`; the screens never wait for it.
  virtual void ShowSequence(int sequence) = 0;
  virtual void ShowPylonBannerRectangle() = 0;
  virtual void HidePylonBannerRectangle() = 0;
};

// The advert manager, or nullptr while there is none.
inline Adverts* adverts() { return Engine::current().findService<Adverts>(); }

}  // namespace rw
