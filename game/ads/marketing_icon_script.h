#pragma once
// The main menu's cross-promotion icons: hidden when the scene starts, and
// shown again only once the release date has come. The check is made once a
// visit; with no advert manager the icons stay hidden.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rw {

class MarketingIconScript : public Component {
 public:
  std::vector<ObjectRef> marketingICONS;

  static void reflect(TypeBuilder<MarketingIconScript>& t) {
    t.field("marketingICONS", &MarketingIconScript::marketingICONS);
  }

  void start() override;
};

}  // namespace rw
