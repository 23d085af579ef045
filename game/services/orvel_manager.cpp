/*
 * Wraps the games service behind a single component that outlives scene changes. The shared
 * _instance pointer is claimed by the first copy to wake or to be found through Instance(), and
 * cleared when that copy is destroyed. Sign-in first asks the platform whether the games app can
 * be launched, and shows an install dialog if not. Scores, achievements and the service's screens
 * pass the same signed-in check, and the results of scores and achievements reach callbacks that
 * only write to the log.
 */
#include "game/services/orvel_manager.h"

// Sections: the one manager | lifecycle | sign-in | score, achievements, screens | content check.

#include <array>
#include <exception>

#include "platform/services/games/app_bridge.h"
#include "platform/services/games/games_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/games/games_app.h"

namespace rw {

namespace {

struct UnlockOperation {
  const char* name;
  void (OrvelManager::*call)();
};

// The array's size is fixed by kAchievementOperations: a row too many does not compile, while a
// missing one is filled with null pointers that reflect would go on to register. A new operation
// therefore needs the constant and a row here together.
constexpr std::array<UnlockOperation, OrvelManager::kAchievementOperations> kUnlockOperations{{
    {"UnlockAchievment01", &OrvelManager::UnlockAchievment01}, {"UnlockAchievment02", &OrvelManager::UnlockAchievment02},
    {"UnlockAchievment03", &OrvelManager::UnlockAchievment03}, {"UnlockAchievment04", &OrvelManager::UnlockAchievment04},
    {"UnlockAchievment05", &OrvelManager::UnlockAchievment05}, {"UnlockAchievment06", &OrvelManager::UnlockAchievment06},
    {"UnlockAchievment07", &OrvelManager::UnlockAchievment07}, {"UnlockAchievment08", &OrvelManager::UnlockAchievment08},
    {"UnlockAchievment09", &OrvelManager::UnlockAchievment09}, {"UnlockAchievment10", &OrvelManager::UnlockAchievment10},
    {"UnlockAchievment11", &OrvelManager::UnlockAchievment11}, {"UnlockAchievment12", &OrvelManager::UnlockAchievment12},
    {"UnlockAchievment13", &OrvelManager::UnlockAchievment13}, {"UnlockAchievment14", &OrvelManager::UnlockAchievment14},
    {"UnlockAchievment15", &OrvelManager::UnlockAchievment15}, {"UnlockAchievment16", &OrvelManager::UnlockAchievment16},
    {"UnlockAchievment17", &OrvelManager::UnlockAchievment17}, {"UnlockAchievment18", &OrvelManager::UnlockAchievment18},
    {"UnlockAchievment19", &OrvelManager::UnlockAchievment19}, {"UnlockAchievment20", &OrvelManager::UnlockAchievment20},
    {"UnlockAchievment21", &OrvelManager::UnlockAchievment21}, {"UnlockAchievment22", &OrvelManager::UnlockAchievment22},
    {"UnlockAchievment23", &OrvelManager::UnlockAchievment23},
}};

// The platform pieces the manager reaches. A device (or a test) may lack any
// of them; the manager then does what it can without.
games::GamesService* findGamesService() { return engine().findService<games::GamesService>(); }
games::AppBridge* findAppBridge() { return engine().findService<games::AppBridge>(); }
dialogs::NativeDialogs* findNativeDialogs() { return engine().findService<dialogs::NativeDialogs>(); }

// The result screen unlocks the first two.
constexpr size_t kAchievementsCalled = 2;

// "1st" to "4th"; every later number shares the fifth's text.
const char* ordinal(int k) {
  switch (k) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    case 4: return "4th";
    default: return "5th";
  }
}

void logDialogAnswer(dialogs::DialogState state) {
  if (state == dialogs::DialogState::Yes) logLine("Yes button pressed");
  else if (state == dialogs::DialogState::No) logLine("No button pressed");
}

}  // namespace

void OrvelManager::reflect(TypeBuilder<OrvelManager>& t) {
  t.field("LeaderboardID", &OrvelManager::LeaderboardID, kRequired)
      .field("AchievementIDs", &OrvelManager::AchievementIDs, kRequired)
      .op("OrvelSignIn", &OrvelManager::OrvelSignIn)
      .op("OnDialogPopUp", &OrvelManager::OnDialogPopUp)
      .op("ShowLeaderboard", &OrvelManager::ShowLeaderboard)
      .op("ShowAchievement", &OrvelManager::ShowAchievement);
  for (const UnlockOperation& op : kUnlockOperations) t.op(op.name, op.call);
}

// For k = 2 this gives "2nd achievement Success"; for k = 7 it gives "5th achievement Success", as
// ordinal has no text of its own beyond the fifth.
std::string OrvelManager::achievementSuccessText(int k) { return std::string(ordinal(k)) + " achievement Success"; }
std::string OrvelManager::achievementFailureText(int k) { return std::string(ordinal(k)) + " achievement Failed"; }

// ---------------------------------------------------------------- the one manager

OrvelManager* OrvelManager::Instance() {
  // A call may come before awake has run. The copy found here is then claimed early, and its own
  // awake sees itself in _instance and changes nothing. A failed search is not remembered, so the
  // next call searches again.
  if (!_instance) {
    auto* found = engine().findComponent<OrvelManager>();
    if (found && found->gameObject().activeInHierarchy() && !found->gameObject().destroyed()) {
      _instance = found;
      engine().dontDestroyOnLoad(found->gameObject());
    }
  }
  return _instance;
}

// ---------------------------------------------------------------- lifecycle

void OrvelManager::awake() {
  // Three cases: no manager yet, so this copy takes the place; Instance() already chose this copy,
  // so nothing is left to do; another copy holds the place, so this one's whole object is
  // destroyed, with whatever else sits on it.
  if (!_instance) {
    _instance = this;
    engine().dontDestroyOnLoad(gameObject());
  } else if (_instance != this) {
    logLine("OrvelManager: " + gameObject().path() + ": the manager of an earlier scene serves; this copy goes");
    engine().destroy(gameObject());
  }
}

void OrvelManager::onEnable() {
  // The subscription is kept so that onDisable can remove exactly this listener; left in place,
  // each disable and enable would add another log line per answer.
  if (dialogs::NativeDialogs* d = findNativeDialogs()) dialogListener_ = d->completion().subscribe(logDialogAnswer);
}

void OrvelManager::onDisable() {
  if (dialogs::NativeDialogs* d = findNativeDialogs()) d->completion().unsubscribe(dialogListener_);
  dialogListener_ = 0;
}

void OrvelManager::start() {
  if (games::GamesService* service = findGamesService()) service->activate();
}

void OrvelManager::onDestroy() {
  // A surplus copy is destroyed too, and must not clear the pointer to the manager that serves.
  if (_instance == this) _instance = nullptr;
}

// ---------------------------------------------------------------- sign-in

void OrvelManager::OrvelSignIn() {
  // False also covers a missing bridge and a failed platform call, so the install dialog is asked
  // for in those cases as well and no authentication is attempted.
  if (!IsAppInstalled(games::kGamesAppPackage)) {
    OnDialogPopUp();
    return;
  }
  games::GamesService* service = findGamesService();
  if (!service) {
    logLine("OrvelManager: there is no games service on this device; nobody can sign in");
    return;
  }
  service->activate();
  service->authenticate([service](bool success) {
    if (success) service->setPopUpPosition(games::PopUpPosition::Bottom);
    else logLine("Login Failed");
  });
}

bool OrvelManager::IsAppInstalled(std::string_view bundleID) {
  games::AppBridge* bridge = findAppBridge();
  if (!bridge) {
    logLine("exceptionthere is no bridge to the platform's application interface");
    return false;
  }
  // Every step crosses into the platform, and any of them may fail there.
  try {
    games::PackageManager& packages = bridge->currentActivity().getPackageManager();
    logLine(" ********LaunchOtherApp ");
    return packages.getLaunchIntentForPackage(bundleID).has_value();
  } catch (const std::exception& error) {
    logLine(std::string("exception") + error.what());
    return false;
  }
}

void OrvelManager::OnDialogPopUp() {
  dialogs::NativeDialogs* d = findNativeDialogs();
  if (!d) {
    logLine("OrvelManager: there are no native dialogs on this device; the install dialog cannot show");
    return;
  }
  // The dialog gets the store page along with its texts; the answer comes to logDialogAnswer
  // through the completion event, which only logs it.
  d->showYesNo({kInstallTitle, kInstallMessage, "Yes", "No", games::kGamesAppStorePage});
}

// ---------------------------------------------------------------- score, achievements, screens

bool OrvelManager::signedIn() const {
  // A device without the service counts as signed out. The callers rely on this: after a true
  // result they use findGamesService() without a null test.
  games::GamesService* service = findGamesService();
  return service && service->authenticated();
}

void OrvelManager::postScore(int score) {
  if (!signedIn()) return;
  findGamesService()->reportScore(int64_t{score}, LeaderboardID, [](bool success) {
    logLine(success ? "Score post Success" : "Score post Failed");
  });
}

void OrvelManager::unlockAchievement(int k) {
  if (!signedIn()) return;
  // k counts from 1, and 0 must not be passed, since it would get past this test. With two
  // entries, k = 2 reads index 1, while k = 3 is logged and dropped.
  if (size_t(k) > AchievementIDs.size()) {
    logLine("OrvelManager: " + gameObject().path() + ": AchievementIDs has " + std::to_string(AchievementIDs.size()) +
            " entries; achievement " + std::to_string(k) + " has none, nothing is reported");
    return;
  }
  findGamesService()->reportProgress(AchievementIDs[size_t(k) - 1], 100.0, [k](bool success) {
    logLine(success ? achievementSuccessText(k) : achievementFailureText(k));
  });
}

void OrvelManager::ShowLeaderboard() {
  if (!signedIn()) return;
  logLine("learderboard");
  findGamesService()->showLeaderboardUI(LeaderboardID, games::TimeSpan::AllTime);
}

void OrvelManager::ShowAchievement() {
  if (!signedIn()) return;
  logLine("Achievements");
  findGamesService()->showAchievementsUI();
}

// ---------------------------------------------------------------- content check

void OrvelManager::checkContent(std::vector<std::string>& problems) const {
  // Only the entries the result screen needs are demanded here; a list shorter than the 23
  // operations is accepted, and unlockAchievement handles the rest at run time.
  if (AchievementIDs.size() < kAchievementsCalled)
    problems.push_back("AchievementIDs has " + std::to_string(AchievementIDs.size()) + " entries; the result screen unlocks " +
                       std::to_string(kAchievementsCalled));
  if (gameObject().parent()) problems.push_back("it must sit on a root object, which survives scene changes");
}

}  // namespace rw
