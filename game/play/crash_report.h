#pragma once
// The result screen's account of a crash: put it on the crash panel, with
// `details` a label on it inside `line`. Each time the panel shows, the label
// tells what the car drove into and how fast, from the crash record the car
// stored in the frame of the contact ("Into the pond at 87 km/h"); with no
// record `line` is hidden.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/ui/widgets.h"

namespace rw {

class CrashReport : public Component {
 public:
  ObjectRef line;
  CompRef<Label> details;

  static void reflect(TypeBuilder<CrashReport>& t) {
    t.field("line", &CrashReport::line, kRequired).field("details", &CrashReport::details, kRequired);
  }

  void onEnable() override;
};

// The line for a crash into `site` ("Pond") at `speedKmh`; "" without a site.
std::string crashLine(const std::string& site, int speedKmh);

}  // namespace rw
