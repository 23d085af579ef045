/*
 * Keeps the label and the mark in step with the games service by comparing them with it on enable
 * and on each update, so a sign-in that completes later shows up without a callback. A click plays
 * its sound and hands the request to the one OrvelManager.
 */
#include "game/services/games_sign_in.h"

#include "game/shared/scene_access.h"
#include "game/services/orvel_manager.h"
#include "platform/engine/log.h"
#include "platform/services/games/games_service.h"

namespace rw {

bool GamesSignIn::signedIn() {
  auto* service = engine().findService<games::GamesService>();
  return service && service->authenticated();
}

std::string GamesSignIn::statusText() {
  if (!signedIn()) return kSignedOutText;
  return kSignedInPrefix + engine().service<games::GamesService>().localPlayerName();
}

void GamesSignIn::onEnable() { refresh(); }
void GamesSignIn::update() { refresh(); }

void GamesSignIn::refresh() {
  // Writes only on a difference, so an unchanged label or mark is left untouched frame after
  // frame.
  if (Label* label = statusLabel.get(); label && label->text != statusText()) label->text = statusText();
  if (GameObject* mark = signedInMark.get(); mark && mark->activeSelf() != signedIn()) mark->setActive(signedIn());
}

void GamesSignIn::SignIn() {
  playOnOwnSource(*this, click);
  OrvelManager* manager = OrvelManager::Instance();
  if (!manager) {
    logLine("GamesSignIn: " + gameObject().path() + ": there is no OrvelManager to sign in with");
    return;
  }
  manager->OrvelSignIn();
}

void GamesSignIn::checkContent(std::vector<std::string>& problems) const {
  if (!click.empty() && !gameObject().getComponent<AudioSource>())
    problems.push_back("its object needs an AudioSource for the click");
}

}  // namespace rw
