#pragma once
// Runs a scenario against the game: set-up, time, acting and checking steps,
// each check counted as one pass or one fail. The run goes on after a fail
// and ends with "N passed, N failed".

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game_host.h"
#include "app/scenario/refs.h"
#include "app/scenario/script.h"

namespace rw::scenario {

class Runner;

// What a step handler reports: ok, or a fail with its message.
struct StepResult {
  bool ok = true;
  std::string message;
  static StepResult pass() { return {}; }
  static StepResult fail(std::string m) { return {false, std::move(m)}; }
};

// A command takes the step's tokens after its name.
using Command = std::function<StepResult(Runner&, const std::vector<Token>& args)>;
// A check answers whether it holds now; `within` repeats it frame by frame.
using Check = std::function<StepResult(Runner&, const std::vector<Token>& args)>;
// Whether a step may come before `start`: set-up steps (the store, the seed, the
// content) may; every other step needs the game running and fails without it.
enum class BeforeStart { Refused, Allowed };

class Runner {
 public:
  Runner(HostOptions options, std::ostream& out);
  ~Runner();

  // Runs every step; returns the number of fails (a line that does not parse counts as one).
  int run(const Script& script);
  // A scenario file of the game command: one without steps, or that ran no
  // check, fails (it would pass without proving anything).
  void requireChecks() { requireChecks_ = true; }

  // Later parts of the game add their own steps without touching these.
  void addCommand(const std::string& name, Command command, BeforeStart beforeStart = BeforeStart::Refused) {
    commands_[name] = {std::move(command), beforeStart};
  }
  void addCheck(const std::string& name, Check check, BeforeStart beforeStart = BeforeStart::Refused) {
    checks_[name] = {std::move(check), beforeStart};
  }

  // The names of every step the runner knows (checks without their `expect`).
  std::vector<std::string> commandNames() const;
  std::vector<std::string> checkNames() const;

  GameHost& host() { return *host_; }
  bool started() const { return started_; }
  // Runs one headless frame (1/60 s); false once the game has asked to stop.
  bool frame();
  bool runFrames(int count);
  static int framesFor(double seconds);
  // Caps the frames the whole run may take (fuzzing); frame() then reports the game stopped.
  void limitFrames(long long frames) { framesLeft_ = frames; }
  RefContext& refContext() { return refContext_; }
  std::optional<RefValue> ref(const Token& token, std::string* error);
  // Frame-advancing hook: commands that hold inputs (drive) refresh them each frame.
  void addFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }
  const HostOptions& options() const { return options_; }
  // Closes the game and starts it again on the same store (and the games
  // record beside it), as a player who quits and comes back: the first scene
  // again, nothing of the last run but what was saved.
  StepResult relaunch();

 private:
  StepResult runStep(const Step& step);
  StepResult runExpect(const Step& step, std::vector<Token> args);
  void registerBuiltins();
  StepResult ensureStarted();
  template <class Handler>
  struct Registered {
    Handler run;
    BeforeStart beforeStart = BeforeStart::Refused;
  };
  bool started_ = false;
  bool requireChecks_ = false;

  HostOptions options_;
  // Without --store the runner keeps the run's store in a folder of its own, so that it outlives a relaunch.
  std::filesystem::path ownStoreDir_;
  std::ostream& out_;
  std::unique_ptr<GameHost> host_;
  std::unordered_map<std::string, Registered<Command>> commands_;
  std::unordered_map<std::string, Registered<Check>> checks_;
  std::vector<std::function<void()>> frameHooks_;
  RefContext refContext_;
  long long framesLeft_ = -1;  // no cap
};

}  // namespace rw::scenario
