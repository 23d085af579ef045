/*
 * Answers text queries from the page with JSON about the game last attached. The exported function
 * passes the query to a dispatcher, which splits it into words and either reports the game's state
 * or finds something on screen and returns its centre. Positions go through one viewport mapping
 * from logical to window coordinates, so the attached game needs a window. Builds without
 * Emscripten keep just an empty attach function.
 */
#include "app/web_probe.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_host.h"
#include "platform/engine/game_object.h"
#include "platform/render/window.h"
#include "platform/services/ads/ad_screen.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_viewport.h"
#include "platform/ui/widgets.h"

namespace rw {

namespace {

// Null until attachWebProbe runs. The exported function tests it before calling in here, so the
// helpers use it unchecked; the game must outlive the queries.
GameHost* probed = nullptr;

// Computed afresh on each call, so a resize between queries is followed.
ui::UiViewport viewport() { return ui::UiViewport::fit(probed->window()->window().size(), UiSystem::kLogicalSize); }

// The centre of a logical rectangle in window (CSS) pixels.
nlohmann::json centreOf(glm::vec4 rect) {
  // The rectangle is x, y, width, height: {100, 50, 40, 20} has its centre at (120, 60) before the
  // mapping.
  const glm::vec2 at = viewport().toWindow({rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f});
  return {{"found", true}, {"x", at.x}, {"y", at.y}};
}

nlohmann::json state() {
  Engine& engine = probed->engine();
  const Clock& clock = engine.clock();
  ProgressStore& store = rw::store();
  const ads::AdScreen& adverts = probed->adverts().screen();
  const ui::UiViewport view = viewport();
  return {{"scene", engine.activeScene() ? engine.activeScene()->name() : ""},
          {"frames", clock.frameCount()},
          {"realSeconds", clock.realtimeSinceStartup()},
          {"gameSeconds", clock.time()},
          {"fixedSeconds", clock.fixedTime()},
          {"timeScale", clock.timeScale()},
          {"profile", store.getString("ProfileName")},
          {"coins", store.getInt("TotalEarning")},
          {"unlockedLevel", store.getInt("UnlockedLevel")},
          {"advert", adverts.top() ? ads::advertName(adverts.top()->network, adverts.top()->kind) : ""},
          {"advertClosable", adverts.closeButtonShown()},
          {"window", {view.windowSize.x, view.windowSize.y}},
          {"drawable", {engine.screen().width, engine.screen().height}},
          {"audible", probed->window()->audible()},
          {"typing", probed->ui().focusedField() != nullptr}};
}

// "Class.operation" with an optional argument: the active, interactable button bound to it.
nlohmann::json button(const std::string& binding, const std::string& argument) {
  const size_t dot = binding.find('.');
  if (dot == std::string::npos) return {{"found", false}};
  const std::string type = binding.substr(0, dot), operation = binding.substr(dot + 1);
  const Button* found = nullptr;
  // The walk is not stopped early, so found keeps the first match and later objects return at
  // once. The argument must match exactly: a query without one finds just a button whose own
  // argument is empty.
  probed->engine().forEachObject([&](GameObject& object) {
    const Button* b = object.getComponent<Button>();
    if (found || !b || !object.activeInHierarchy() || !b->interactable || !b->isActiveAndEnabled()) return;
    if (b->onClick.component == type && b->onClick.operation == operation && b->onClick.argument == argument) found = b;
  });
  if (!found) return {{"found", false}};
  return centreOf(probed->ui().rectOf(found->gameObject()));
}

nlohmann::json object(const std::string& path) {
  const GameObject* found = probed->engine().findByPath(path);
  if (!found || !found->activeInHierarchy()) return {{"found", false}};
  return centreOf(probed->ui().rectOf(*found));
}

nlohmann::json answer(const std::string& query) {
  std::istringstream words(query);
  std::string what, first, second;
  words >> what >> first;
  // The rest of the query, inner spaces included, is the argument; with nothing left it stays
  // empty.
  std::getline(words >> std::ws, second);
  if (what == "state") return state();
  if (what == "button") return button(first, second);
  if (what == "object") return object(first);
  if (what == "advertClose")
    return centreOf(ads::AdScreen::closeButtonRect(viewport().visibleLogicalRect()));
  return {{"error", "the probe knows state, button Class.operation [ARG], object /Path and advertClose, not \"" +
                        query + "\""}};
}

}  // namespace

void attachWebProbe(GameHost& game) { probed = &game; }

}  // namespace rw

extern "C" EMSCRIPTEN_KEEPALIVE const char* ridgeway_probe(const char* query) {
  // Static so that the returned pointer outlives the call; the next call overwrites the text, so
  // the caller must copy it before then.
  static std::string reply;
  reply = rw::probed ? rw::answer(query).dump() : std::string(R"({"error":"the game has not started"})");
  return reply.c_str();
}

#else
namespace rw {
void attachWebProbe(GameHost&) {}
}  // namespace rw
#endif
