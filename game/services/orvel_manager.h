#pragma once
// The games-service wrapper. It lives for the whole run of the game: the
// first copy survives scene changes and is reached from any scene through
// Instance(); a copy in a later scene destroys itself as it wakes. It signs
// the player in (or, without the platform's games app, offers to install
// it), posts the score to the one leaderboard, unlocks achievements and
// opens the service's own screens. Every score, achievement and screen
// operation does nothing, silently, while nobody is signed in.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/services/dialogs/native_dialogs.h"

namespace rw {

class OrvelManager : public Component {
 public:
  // What the install dialog says.
  static constexpr const char* kInstallTitle = "Install Orvel App";
  static constexpr const char* kInstallMessage = "Do you want to install Gamehall to use Achievements and Leaderboard?";
  // The highest achievement number there is an operation for.
  static constexpr int kAchievementOperations = 23;

  std::string LeaderboardID;
  // Entry k - 1 belongs to UnlockAchievment number k.
  std::vector<std::string> AchievementIDs;

  static void reflect(TypeBuilder<OrvelManager>& t);

  // The one manager, found in the loaded scenes the first time it is asked for; nullptr when there is none.
  static OrvelManager* Instance();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void onDestroy() override;
  void checkContent(std::vector<std::string>& problems) const override;

  // Signs the player in, or offers the games app when it is not installed.
  void OrvelSignIn();
  // True when the device has a launchable app with that package identifier.
  bool IsAppInstalled(std::string_view bundleID);
  // The install dialog.
  void OnDialogPopUp();
  void postScore(int score);
  void ShowLeaderboard();
  void ShowAchievement();

  void UnlockAchievment01() { unlockAchievement(1); }
  void UnlockAchievment02() { unlockAchievement(2); }
  void UnlockAchievment03() { unlockAchievement(3); }
  void UnlockAchievment04() { unlockAchievement(4); }
  void UnlockAchievment05() { unlockAchievement(5); }
  void UnlockAchievment06() { unlockAchievement(6); }
  void UnlockAchievment07() { unlockAchievement(7); }
  void UnlockAchievment08() { unlockAchievement(8); }
  void UnlockAchievment09() { unlockAchievement(9); }
  void UnlockAchievment10() { unlockAchievement(10); }
  void UnlockAchievment11() { unlockAchievement(11); }
  void UnlockAchievment12() { unlockAchievement(12); }
  void UnlockAchievment13() { unlockAchievement(13); }
  void UnlockAchievment14() { unlockAchievement(14); }
  void UnlockAchievment15() { unlockAchievement(15); }
  void UnlockAchievment16() { unlockAchievement(16); }
  void UnlockAchievment17() { unlockAchievement(17); }
  void UnlockAchievment18() { unlockAchievement(18); }
  void UnlockAchievment19() { unlockAchievement(19); }
  void UnlockAchievment20() { unlockAchievement(20); }
  void UnlockAchievment21() { unlockAchievement(21); }
  void UnlockAchievment22() { unlockAchievement(22); }
  void UnlockAchievment23() { unlockAchievement(23); }

  // The log texts of achievement number k's report.
  static std::string achievementSuccessText(int k);
  static std::string achievementFailureText(int k);

 private:
  static inline OrvelManager* _instance = nullptr;

  bool signedIn() const;
  void unlockAchievement(int k);

  dialogs::DialogCompletion::Subscription dialogListener_ = 0;
};

}  // namespace rw
