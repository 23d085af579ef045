#pragma once
// The back key (Escape, a gamepad's B, Android's back) on the screens that
// have no check of their own. Once per frame, before any Update, the first
// rule of the table that fits acts on a fresh press and takes it (so the
// main menu, enabled again by a garage's back, never also sees it):
//   - while a loading panel is up the press is taken and nothing happens:
//     the hand-over behind it cannot be cancelled;
//   - a dialog or extra panel that is open closes as its own button does
//     (the settings first, then the garage's dialogs, the lock dialog's OK,
//     the skip confirmation's no);
//   - a screen goes back as its back button does, or a run pauses and resumes.
// The main menu keeps its own per-frame check (the exit dialog); no rule
// fits it, so the press stays for it.
//
// Every rule names components and operations as the scenes bind them, so a
// screen added later (free roam's run) is a row here, not new code.

#include <span>

#include "platform/engine/subsystem.h"

namespace rw {

class Engine;

struct BackKeyRule {
  enum class Kind {
    Swallow,  // `field` (an object setting of `component`) is active: take the press, do nothing
    Button,   // an active, interactable button bound to component.operation: do what its tap does
    Call,     // an active `component`: call its `operation` (a run's pause, whose button may be hidden)
  };
  Kind kind;
  const char* component;
  const char* name;  // the field (Swallow) or the operation (Button, Call)
};

// The game's rules, first fit wins.
std::span<const BackKeyRule> gameBackKeyRules();

// Applies the first fitting rule to a fresh back key press; true when one fitted (the press is then taken).
bool routeBackKey(Engine& engine, std::span<const BackKeyRule> rules = gameBackKeyRules());

class BackKeyRouter : public Subsystem {
 public:
  explicit BackKeyRouter(Engine& engine) : engine_(engine) {}
  void routeInput() override { routeBackKey(engine_); }

 private:
  Engine& engine_;
};

}  // namespace rw
