#pragma once
// The countdown's sound: put it beside an AudioSource on the countdown
// label's object. The level run re-shows that object for every count, and
// each showing plays `beep`, or `go` when the label then reads `goText`.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"

namespace rw {

class CountdownCue : public Component {
 public:
  ClipRef beep{"countdown_beep"};
  ClipRef go{"countdown_go"};
  std::string goText = "GO";

  static void reflect(TypeBuilder<CountdownCue>& t) {
    t.field("beep", &CountdownCue::beep).field("go", &CountdownCue::go).field("goText", &CountdownCue::goText);
  }
  void onEnable() override;
  void checkContent(std::vector<std::string>& problems) const override;
};

}  // namespace rw
