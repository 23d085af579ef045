/*
 * Runs a parsed scenario against a headless game host and reports what failed. Steps and checks
 * are looked up by name in two tables filled by the constructor; run takes the steps in order and
 * runStep sends each to its command or, for `expect`, to runExpect. Time passes in the game
 * through frame(), which waiting steps and `within` share, so the frame limit and the hooks apply
 * to both. The host can be replaced by `content` and relaunch, while the options it is built from
 * stay with the runner.
 */
#include "app/scenario/runner.h"

#include "app/scenario/game_steps.h"
#include "app/scenario/step_args.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/store.h"
#include "platform/services/url_opener.h"
#include "platform/ui/widgets.h"

namespace rw::scenario {


Runner::Runner(HostOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {
  // Adverts show only where a scenario says so (`adnetwork`), so a scenario that does not speak of them keeps its meaning.
  options_.advertFill = ads::FillKind::Empty;
  // Without a store path from the caller the scenario gets a fresh directory of its own, so runs
  // do not see each other's progress.
  if (!options_.storePath) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ridgeway-scenario-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the pattern must be a string of our
    // own. If it fails, ownStoreDir_ stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) {
      ownStoreDir_ = pattern;
      // Kept in options_, so a host built later opens the same store and finds the progress saved
      // before.
      options_.storePath = ownStoreDir_ / "progress.db";
      options_.scratchStore = true;
    }
  }
  host_ = std::make_unique<GameHost>(options_);
  registerBuiltins();
  addGameSteps(*this);
}

Runner::~Runner() {
  // The host goes first, so its store is no longer in use when the directory is deleted.
  host_.reset();
  if (!ownStoreDir_.empty()) {
    std::error_code ec;
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(ownStoreDir_, ec);
  }
}

StepResult Runner::relaunch() {
  if (!started_) return StepResult::fail("the game is not started (use `start` first)");
  // Destroys the old host before building the next. The assignment alone would construct the new
  // one while the old was still alive.
  host_.reset();
  host_ = std::make_unique<GameHost>(options_);
  std::string error;
  if (!host_->boot("", &error)) {
    // After a failed boot there is no running game, so steps that need one are refused from here
    // on.
    started_ = false;
    return StepResult::fail(error);
  }
  return StepResult::pass();
}

std::vector<std::string> Runner::commandNames() const {
  std::vector<std::string> names;
  for (const auto& [name, command] : commands_) names.push_back(name);
  return names;
}

std::vector<std::string> Runner::checkNames() const {
  std::vector<std::string> names;
  for (const auto& [name, check] : checks_) names.push_back(name);
  return names;
}

// Rounds to the nearest frame, so a quotient that falls just short of a whole number does not lose
// one. Callers pass seconds checked against kSeconds, which keeps the result within an int.
int Runner::framesFor(double seconds) { return static_cast<int>(std::llround(seconds / GameHost::kHeadlessFrameSeconds)); }

// Runs one frame unless the game has quit or the limit is spent. A negative framesLeft_ means no
// limit. With 1 left, this call runs and the next returns false without running. A false result
// may also mean that the frame did run and the game quit in it.
bool Runner::frame() {
  if (host_->engine().quitRequested() || framesLeft_ == 0) return false;
  if (framesLeft_ > 0) --framesLeft_;
  // Hooks come before the host's frame, so what they do already counts in it.
  for (auto& hook : frameHooks_) hook();
  host_->frame();
  return !host_->engine().quitRequested();
}

bool Runner::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    if (!frame()) return false;
  }
  return true;
}

std::optional<RefValue> Runner::ref(const Token& token, std::string* error) {
  if (!started_) {
    *error = "the game is not started (use `start` first)";
    return std::nullopt;
  }
  return resolveRef(token.text, refContext_, error);
}

StepResult Runner::ensureStarted() {
  if (!started_) return StepResult::fail("the game is not started (use `start` first)");
  return StepResult::pass();
}

// Returns the number of failures, so 0 means success. A failed step does not stop the scenario; a
// game that quits does.
int Runner::run(const Script& script) {
  int passed = 0;
  int failed = 0;
  // Lines that could not be parsed count as failures, yet the steps that could be are still run.
  for (const auto& e : script.errors) {
    out_ << "FAIL " << e << "\n";
    ++failed;
  }
  for (const auto& step : script.steps) {
    bool isCheck = step.tokens.front().text == "expect";
    StepResult result = runStep(step);
    if (!result.ok) {
      out_ << "FAIL line " << step.line << ": " << step.source << "\n     " << result.message << "\n";
      ++failed;
    } else if (isCheck) {
      // Only a passing `expect` counts as passed; other steps show up in the totals just when they
      // fail.
      ++passed;
    }
    // Once the game has quit, the remaining steps have nothing to act on. An exit code of 0 ends
    // the scenario without a failure of its own.
    if (started_ && host_->engine().quitRequested()) {
      if (host_->engine().exitCode() != 0) {
        out_ << "FAIL line " << step.line << ": the game stopped with exit code " << host_->engine().exitCode()
             << " (see its log)\n";
        // Starts at the log's mark, so older lines are left out, and shows just those that begin
        // with one of three prefixes.
        for (size_t i = runLog().markIndex(); i < runLog().lines().size(); ++i) {
          const auto& line = runLog().lines()[i];
          if (line.starts_with("scene:") || line.starts_with("ui:") || line.starts_with("invoke:"))
            out_ << "     " << line << "\n";
        }
        ++failed;
      }
      break;
    }
  }
  // A scenario that checks nothing proves nothing: it fails rather than pass unseen.
  if (requireChecks_ && script.steps.empty() && script.errors.empty()) {
    out_ << "FAIL the scenario has no steps\n";
    ++failed;
  } else if (requireChecks_ && passed + failed == 0) {
    out_ << "FAIL the scenario ran no check (no `expect` step)\n";
    ++failed;
  }
  out_ << passed << " passed, " << failed << " failed\n";
  return failed;
}

// Finds and runs one step. The token list must not be empty, since its first token is the command.
StepResult Runner::runStep(const Step& step) {
  const std::string& name = step.tokens.front().text;
  std::vector<Token> args(step.tokens.begin() + 1, step.tokens.end());
  if (step.tokens.front().quoted) return StepResult::fail("a step starts with a command, not a string");
  // `expect` leaves before the started test, because that depends on which check is named.
  if (name == "expect") return runExpect(step, std::move(args));
  auto it = commands_.find(name);
  if (it == commands_.end()) return StepResult::fail("unknown step \"" + name + "\"");
  if (it->second.beforeStart == BeforeStart::Refused) {
    if (auto r = ensureStarted(); !r.ok) return r;
  }
  return it->second.run(*this, args);
}

StepResult Runner::runExpect(const Step&, std::vector<Token> args) {
  if (args.empty()) return StepResult::fail("expect what?");
  std::optional<double> within;
  // Looks at the second token from the end: "signedin true within 2" becomes "signedin true" with
  // a limit of 2 seconds. A quoted "within" stays an ordinary argument.
  if (args.size() >= 2 && !args[args.size() - 2].quoted && args[args.size() - 2].text == "within") {
    std::string error;
    within = number(args.back(), kSeconds, &error);
    if (!within) return StepResult::fail("\"within\" needs a number of seconds: " + error);
    args.resize(args.size() - 2);
  }
  std::string name = args.front().text;
  auto it = checks_.find(name);
  if (it == checks_.end()) return StepResult::fail("unknown check \"expect " + name + "\"");
  if (it->second.beforeStart == BeforeStart::Refused) {
    if (auto r = ensureStarted(); !r.ok) return r;
  }
  const Check& check = it->second.run;
  std::vector<Token> rest(args.begin() + 1, args.end());
  // The first try comes before any frame, so a condition that already holds takes no game time.
  StepResult result = check(*this, rest);
  if (result.ok || !within) return result;
  int frames = framesFor(*within);
  for (int i = 0; i < frames; ++i) {
    // Stops early when the game quits or the frame limit is spent; result then keeps the latest
    // failure.
    if (!frame()) break;
    result = check(*this, rest);
    if (result.ok) return result;
  }
  result.message += " (still so after " + formatScalar(*within) + " s)";
  return result;
}

void Runner::registerBuiltins() {
  // ------------------------------------------------------------ set-up and time
  addCommand("store", [](Runner&, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 3, 3, "store int|float|string KEY VALUE"); !u.ok) return u;
    // Writes straight to the progress store. The step is allowed before `start`, so the game can
    // find the values when it boots.
    ProgressStore& store = rw::store();
    const std::string& kind = a[0].text;
    if (kind == "string") {
      store.setString(a[1].text, a[2].text);
      return StepResult::pass();
    }
    if (kind != "int" && kind != "float")
      return StepResult::fail("the type is int, float or string, not \"" + kind + "\"");
    std::string error;
    // Anything but "int" is taken for a float here, which is right only because other words were
    // refused above.
    auto n = number(a[2], kind == "int" ? kInt32 : kFloat32, &error);
    if (!n) return StepResult::fail(error);
    if (kind == "int") store.setInt(a[1].text, static_cast<int>(*n));
    else store.setFloat(a[1].text, static_cast<float>(*n));
    return StepResult::pass();
  }, BeforeStart::Allowed);
  // A scenario that needs scenes of its own (stand-ins for scenes another part
  // of the game provides) names their folder first, before any step: its
  // scenes replace the game's of the same name, the rest comes from the game.
  addCommand("content", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "content \"DIR\" (the first step)"); !u.ok) return u;
    // The step throws the host away, and a running game would go with it.
    if (r.started_) return StepResult::fail("`content` comes before `start`");
    r.options_.sceneOverlays.push_back(a[0].text);
    // The host is built from the options, so the new folder needs a new host. As in relaunch, the
    // old one is destroyed first.
    r.host_.reset();
    r.host_ = std::make_unique<GameHost>(r.options_);
    return StepResult::pass();
  }, BeforeStart::Allowed);
  addCommand("start", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 0, 1, "start [\"SCENE\"]"); !u.ok) return u;
    std::string scene = a.empty() ? std::string() : a[0].text;
    std::string error;
    if (!r.started_) {
      if (!r.host().boot(scene, &error)) return StepResult::fail(error);
      // Set only after a successful boot, so a failed `start` can be tried again. Later calls
      // switch scenes in the running game instead.
      r.started_ = true;
      return StepResult::pass();
    }
    if (scene.empty()) return StepResult::fail("the game is already started; `start \"SCENE\"` switches scenes");
    if (!r.host().engine().loadSceneNow(scene, &error)) return StepResult::fail(error);
    return StepResult::pass();
  }, BeforeStart::Allowed);
  addCommand("wait", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "wait SECONDS"); !u.ok) return u;
    std::string error;
    auto s = number(a[0], kSeconds, &error);
    if (!s) return StepResult::fail(error);
    // The result is not needed: run looks for a quit after the step.
    r.runFrames(framesFor(*s));
    return StepResult::pass();
  });
  addCommand("frames", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "frames N"); !u.ok) return u;
    std::string error;
    auto n = number(a[0], kFrameCount, &error);
    if (!n) return StepResult::fail(error);
    r.runFrames(static_cast<int>(*n));
    return StepResult::pass();
  });
  addCommand("seed", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "seed N"); !u.ok) return u;
    std::string error;
    auto n = number(a[0], kSeed, &error);
    if (!n) return StepResult::fail(error);
    // kSeed allows whole numbers from 0 to UINT32_MAX, so the cast keeps the value.
    r.host().engine().random().seed(static_cast<uint32_t>(*n));
    return StepResult::pass();
  }, BeforeStart::Allowed);
  addCommand("set", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "set REF VALUE"); !u.ok) return u;
    std::string error;
    // Resolved afresh on each run, since the objects behind a reference may have changed since an
    // earlier step.
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    if (!writeScalar(*ref, scalarOf(a[1]), &error)) return StepResult::fail(error);
    return StepResult::pass();
  });

  addActingSteps(*this);
  addChecks(*this);
}

}  // namespace rw::scenario
