#pragma once
// The lock dialog serves both level grids, but its two ways out differ: over
// the career grid its close brings the career grid back (`no`), over the jump
// grid a close that only shuts the dialog keeps the jump grid on its own.
// This shows the one that fits the grid beneath whenever the dialog is up.

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/reflection.h"

namespace rw {

class LockDialogClose : public Component {
 public:
  ObjectRef jumpGrid;     // the jump levels' panel
  ObjectRef careerClose;  // the close bound to `no`
  ObjectRef jumpClose;    // the close bound to `OkButtonClick`

  static void reflect(TypeBuilder<LockDialogClose>& t) {
    t.field("jumpGrid", &LockDialogClose::jumpGrid, kRequired)
        .field("careerClose", &LockDialogClose::careerClose, kRequired)
        .field("jumpClose", &LockDialogClose::jumpClose, kRequired);
  }

  void onEnable() override { showFittingClose(); }
  void update() override { showFittingClose(); }

 private:
  void showFittingClose();
};

}  // namespace rw
