#pragma once
// The device screen as the game sees it.

namespace rw {

enum class Orientation { LandscapeLeft, LandscapeRight, Portrait, AutoRotation };

struct Screen {
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  int width = 1280;
  int height = 720;
  Orientation orientation = Orientation::LandscapeLeft;
  int sleepTimeout = kSystemSetting;
};

}  // namespace rw
