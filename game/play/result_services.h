#pragma once
// What the result screen asks of the two long-lived managers: the advert
// manager (banners and the interstitial sequences) and the games-service
// wrapper (leaderboard score and the two level achievements). Neither lives
// in the result scene. Whichever exists hands itself to the engine with
//   engine().provide<ResultAdverts>(this);
// and withdraws (provide<ResultAdverts>(nullptr)) when it goes. While nothing
// is provided the result screen makes none of these calls.

namespace rw {

class ResultAdverts {
 public:
  virtual ~ResultAdverts() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Shows the next advert of sequence `sequence`; the screen never waits for it.
  virtual void ShowSequence(int sequence) = 0;
  virtual void ShowPylonBannerRectangle() = 0;
  virtual void HidePylonBannerRectangle() = 0;
};

class ResultGamesService {
 public:
  virtual ~ResultGamesService() = default;
  // Posts the stored leaderboard score.
  virtual void postScore(int score) = 0;
  // Completed career level 1.
  virtual void UnlockAchievment01() = 0;
  // Completed career level 5.
  virtual void UnlockAchievment02() = 0;
};

}  // namespace rw
