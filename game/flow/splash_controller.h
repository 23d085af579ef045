#pragma once
// The splash: six seconds of the game's title, then the main menu loads.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class SplashController : public Component {
 public:
  static constexpr double kSplashSeconds = 6.0;

  static void reflect(TypeBuilder<SplashController>& t) { t.op("LoadSplash", &SplashController::LoadSplash); }

  void start() override;
  void LoadSplash();
};

}  // namespace rw
