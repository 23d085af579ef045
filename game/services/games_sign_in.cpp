#include "game/services/games_sign_in.h"

#include "game/shared/scene_access.h"
#include "game/services/orvel_manager.h"
#include "platform/engine/log.h"
#include "platform/services/games/games_service.h"

namespace rw {

std::string GamesSignIn::statusText() {
  auto* service = engine().findService<games::GamesService>();
  if (!service || !service->authenticated()) return kSignedOutText;
  return kSignedInPrefix + service->localPlayerName();
}

void GamesSignIn::onEnable() { refresh(); }
void GamesSignIn::update() { refresh(); }

void GamesSignIn::refresh() {
  if (Label* label = statusLabel.get(); label && label->text != statusText()) label->text = statusText();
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
