#include "app/advert_host.h"

#include "platform/engine/clock.h"
#include "platform/engine/log.h"

namespace rw {

namespace {

ads::HouseAdverts readHouseAdverts(const std::filesystem::path& contentDir) {
  std::string error;
  ads::HouseAdverts adverts = ads::HouseAdverts::load(contentDir, &error);
  if (!error.empty()) logLine(error);
  return adverts;
}

}  // namespace

AdvertHost::AdvertHost(const Clock& clock, const std::filesystem::path& contentDir)
    : networks_(clock, readHouseAdverts(contentDir)), bundle_(networks_.networks()) {}

bool AdvertHost::takesTapAt(glm::vec2 point) const { return networks_.screen().takesTapAt(point, visible_); }

void AdvertHost::tap(glm::vec2 point) { networks_.screen().tap(point, visible_); }

bool AdvertHost::coversScreen() const { return networks_.screen().top() != nullptr; }

bool AdvertHost::back() {
  // Back does what the advert's own button would (close, or skip a video), and nothing before that
  // button shows; the key is the advert's either way.
  std::string why;
  if (networks_.screen().closeButtonShown() || networks_.screen().skipButtonShown()) networks_.screen().close(&why);
  return true;
}

std::string AdvertHost::describe() const {
  if (const ads::FullScreenAdvert* a = networks_.screen().top())
    return std::string("the advert on screen (") + ads::advertName(a->network, a->kind) + ")";
  return "a banner advert";
}

}  // namespace rw
