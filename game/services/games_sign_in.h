#pragma once
// The main menu's sign-in control: a button that signs the player in to the
// games service through the one OrvelManager, and a label that says who is
// signed in ("Signed in as Ada") or invites a sign-in ("Sign in"), with a
// mark that shows only while someone is signed in.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"
#include "platform/ui/widgets.h"

namespace rw {

class GamesSignIn : public Component {
 public:
  static constexpr const char* kSignedOutText = "Sign in";
  static constexpr const char* kSignedInPrefix = "Signed in as ";

  CompRef<Label> statusLabel;
  ObjectRef signedInMark;  // optional
  ClipRef click;

  static void reflect(TypeBuilder<GamesSignIn>& t) {
    t.field("statusLabel", &GamesSignIn::statusLabel, kRequired)
        .field("signedInMark", &GamesSignIn::signedInMark)
        .field("click", &GamesSignIn::click)
        .op("SignIn", &GamesSignIn::SignIn);
  }

  void onEnable() override;
  // The label follows the service, which answers a sign-in a frame or more later.
  void update() override;
  void checkContent(std::vector<std::string>& problems) const override;

  void SignIn();

  static bool signedIn();
  static std::string statusText();

 private:
  void refresh();
};

}  // namespace rw
