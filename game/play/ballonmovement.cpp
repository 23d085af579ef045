/*
 * Publishes the balloon holder through a static pointer from creation to destruction, and checks
 * that its list is long enough.
 */
#include "game/play/ballonmovement.h"

#include <string>

namespace rw {

ballonmovement* ballonmovement::instance = nullptr;

void ballonmovement::awake() { instance = this; }

void ballonmovement::onDestroy() {
  // If another holder has since taken the pointer, it must stay.
  if (instance == this) instance = nullptr;
}

void ballonmovement::checkContent(std::vector<std::string>& problems) const {
  if (ballons.size() < kBalloonCount)
    problems.push_back("ballons holds " + std::to_string(ballons.size()) +
                       " balloons; the markers \"c1b1\" to \"c5b5\" need " + std::to_string(kBalloonCount));
}

}  // namespace rw
