// The `expect` checks: each answers whether what it names holds now.

#include "app/scenario/step_args.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/store.h"
#include "platform/input/player_keys.h"
#include "platform/services/url_opener.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw::scenario {

// Registers the general checks under the words that follow `expect`. Each lambda first checks its
// arguments, then resolves a reference or asks a game service for its present state, and answers
// with a pass or with a failure that tells what was found instead. Nothing is waited for: a check
// sees the state at the moment it runs. The log and sound checks count only from a mark onwards,
// while the two store checks are also allowed before the game has started.
void addChecks(Runner& runner) {
  runner.addCheck("scene", [](Runner& r, const std::vector<Token>& a) {
    // The two numbers are the fewest and the most arguments accepted. Leaving here on a wrong
    // count is what makes the a[0] below valid; the other checks rely on the same guard.
    if (auto u = needArgs(a, 1, 1, "expect scene \"NAME\""); !u.ok) return u;
    Scene* scene = r.host().engine().activeScene();
    // With no active scene the name reads "(none)", so the comparison and the message need no null
    // case.
    std::string now = scene ? scene->name() : "(none)";
    if (now == a[0].text) return StepResult::pass();
    return StepResult::fail("the scene is \"" + now + "\"");
  });
  runner.addCheck("active", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "expect active REF true|false"); !u.ok) return u;
    // The wanted state is parsed before the reference, so a misspelt true or false is reported
    // first.
    auto want = boolean(a[1]);
    if (!want) return StepResult::fail("expected true or false, got \"" + a[1].text + "\"");
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    GameObject* o = objectOf(*ref);
    if (!o) return StepResult::fail("\"" + a[0].text + "\" is not an object (or an empty reference)");
    bool active = o->activeInHierarchy();
    if (active == *want) return StepResult::pass();
    return StepResult::fail(o->path() + (active ? " is active" : " is not active"));
  });
  // Where keyboard and gamepad navigation stands: REF has the ring, or `none`.
  runner.addCheck("focus", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect focus REF|none"); !u.ok) return u;
    GameObject* focus = r.host().keys().navigator().focus();
    const std::string now = focus ? focus->path() : "none";
    // Only the bare word is the keyword. A quoted "none" goes on to be resolved as a reference, so
    // an object of that name can still be checked.
    if (!a[0].quoted && a[0].text == "none") {
      if (!focus) return StepResult::pass();
      return StepResult::fail("the focus is on " + now);
    }
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    GameObject* want = objectOf(*ref);
    if (!want) return StepResult::fail("\"" + a[0].text + "\" is not an object");
    // The focus must be this very object; a parent or child of it does not count.
    if (focus == want) return StepResult::pass();
    return StepResult::fail("the focus is on " + now);
  });
  runner.addCheck("text", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "expect text REF \"TEXT\""); !u.ok) return u;
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    std::string text;
    // A reference to a string field is read directly through its address; the kind test is what
    // makes the cast below valid. Any other reference has to lead to a Label.
    if (ref->kind == RefValue::Kind::Field && ref->type->kind == FieldKind::String) {
      text = *static_cast<std::string*>(ref->address);
    } else {
      GameObject* o = objectOf(*ref);
      Component* c = componentOf(*ref);
      Label* label = dynamic_cast<Label*>(c);
      // A Label named by the reference itself wins. Otherwise the object is searched together with
      // its children, so a button can be named instead of the label inside it. The dynamic_cast
      // above gives null for a null component, which also leads here.
      if (!label && o) label = o->getComponentInChildren<Label>();
      if (!label) return StepResult::fail("\"" + a[0].text + "\" has no text label");
      text = label->text;
    }
    if (text == a[1].text) return StepResult::pass();
    return StepResult::fail("the text is \"" + text + "\"");
  });
  runner.addCheck("value", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 3, "expect value REF VALUE [TOLERANCE]"); !u.ok) return u;
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    auto value = readScalar(*ref, &error);
    if (!value) return StepResult::fail(error);
    Scalar want = scalarOf(a[1]);
    // Zero still leaves the small rounding slack used in the comparison below.
    double tolerance = 0;
    if (a.size() == 3) {
      auto t = number(a[2]);
      if (!t) return StepResult::fail("the tolerance must be a number");
      tolerance = *t;
    }
    bool same = false;
    // Two numbers may differ by the tolerance plus a slack of one millionth of the value, at least
    // 1e-6. For a value of 2000 the slack is 0.002, so a tolerance of 0.5 accepts a difference of
    // up to 0.502.
    if (auto* d = std::get_if<double>(&*value); d && std::holds_alternative<double>(want))
      same = std::abs(*d - std::get<double>(want)) <= tolerance + 1e-6 * std::max(1.0, std::abs(*d));
    else same = *value == want;
    if (same) return StepResult::pass();
    return StepResult::fail("the value is " + formatScalar(*value));
  });
  runner.addCheck("store", [](Runner&, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 3, 3, "expect store int|float|string KEY VALUE"); !u.ok) return u;
    ProgressStore& store = rw::store();
    const std::string& kind = a[0].text;
    const std::string& key = a[1].text;
    auto held = store.kindOf(key);
    // The stored type is looked up before the value is read, so that a key saved under another
    // type fails with that reason instead of being compared.
    if (!held) return StepResult::fail("the store has no \"" + key + "\"");
    // Strings are dealt with first because the number parsing that follows would refuse ordinary
    // text.
    if (kind == "string") {
      if (*held != ProgressStore::Kind::String) return StepResult::fail("\"" + key + "\" is not a string");
      std::string v = store.getString(key);
      return v == a[2].text ? StepResult::pass() : StepResult::fail("\"" + key + "\" is \"" + v + "\"");
    }
    auto n = number(a[2]);
    if (!n) return StepResult::fail("\"" + a[2].text + "\" is not a number");
    if (kind == "int") {
      if (*held != ProgressStore::Kind::Int) return StepResult::fail("\"" + key + "\" is not an integer");
      int v = store.getInt(key);
      // The integer is compared as a double, so a stored 3 does not match 3.5.
      return v == *n ? StepResult::pass() : StepResult::fail("\"" + key + "\" is " + std::to_string(v));
    }
    if (kind == "float") {
      if (*held != ProgressStore::Kind::Float) return StepResult::fail("\"" + key + "\" is not a float");
      float v = store.getFloat(key);
      // A stored float seldom equals the decimal that was written: 0.1 as a float is off by about
      // 1.5e-9 as a double. The margin of 0.0001 is absolute and does not grow with the value.
      return std::abs(v - *n) <= 1e-4 ? StepResult::pass()
                                      : StepResult::fail("\"" + key + "\" is " + formatScalar(double(v)));
    }
    // A wrong type word is noticed only here, after a missing key or an unreadable number would
    // have been reported.
    return StepResult::fail("the type is int, float or string, not \"" + kind + "\"");
  }, BeforeStart::Allowed);
  runner.addCheck("nostore", [](Runner&, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect nostore KEY"); !u.ok) return u;
    // The key alone is asked for, so a value of whatever type makes this fail.
    if (!store().hasKey(a[0].text)) return StepResult::pass();
    return StepResult::fail("the store holds \"" + a[0].text + "\"");
  }, BeforeStart::Allowed);
  runner.addCheck("exists", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "expect exists REF true|false"); !u.ok) return u;
    auto want = boolean(a[1]);
    if (!want) return StepResult::fail("expected true or false, got \"" + a[1].text + "\"");
    std::string error;
    auto ref = r.ref(a[0], &error);
    // A reference that cannot be resolved counts as not existing instead of failing the step, so
    // `false` passes for it. The order of the tests keeps an empty reference and a null object
    // from being dereferenced.
    bool exists = ref && objectOf(*ref) != nullptr && !objectOf(*ref)->destroyed();
    if (exists == *want) return StepResult::pass();
    return StepResult::fail(exists ? "it exists" : "it does not exist (" + error + ")");
  });
  runner.addCheck("log", [](Runner&, const std::vector<Token>& a) {
    if (a.size() != 1 && a.size() != 3) return StepResult::fail("usage: expect log \"LINE\" [count N]");
    const auto& lines = runLog().lines();
    int count = 0;
    // Each comparison adds 1 or 0, and only whole lines match. Starting at the mark leaves out
    // what was logged before `clear log`.
    for (size_t i = runLog().markIndex(); i < lines.size(); ++i) count += lines[i] == a[0].text;
    if (a.size() == 1) return count > 0 ? StepResult::pass() : StepResult::fail("no such line in the log");
    auto n = number(a[2]);
    if (a[1].text != "count" || !n) return StepResult::fail("usage: expect log \"LINE\" [count N]");
    if (count == *n) return StepResult::pass();
    // Lines already dropped could account for a wrong count, so this is reported in place of the
    // number. It is asked only after a mismatch; a count that fits passes regardless.
    if (size_t dropped = runLog().droppedSinceMark())
      return StepResult::fail("the log no longer holds " + std::to_string(dropped) +
                              " of the lines written since `clear log`; clear it nearer the check");
    return StepResult::fail("the line appears " + std::to_string(count) + " times");
  });
  runner.addCheck("sound", [](Runner& r, const std::vector<Token>& a) {
    const char* usage = "usage: expect sound REF count N | expect sound REF atleast N";
    if (a.size() != 3 || (a[1].text != "count" && a[1].text != "atleast")) return StepResult::fail(usage);
    const bool atLeast = a[1].text == "atleast";
    auto n = number(a[2]);
    if (!n) return StepResult::fail("the count must be a number");
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    const auto& plays = audioSystem().plays();
    int count = 0;
    // A clip field counts plays of that clip by name, whichever object played it. Other references
    // count the plays of one object, whichever clip it was.
    if (ref->kind == RefValue::Kind::Field && ref->type->kind == FieldKind::Clip) {
      const std::string& clip = static_cast<ClipRef*>(ref->address)->name;
      for (size_t i = audioSystem().markIndex(); i < plays.size(); ++i) count += plays[i].clip == clip;
    } else {
      GameObject* o = objectOf(*ref);
      if (!o) return StepResult::fail("\"" + a[0].text + "\" is neither a sound nor an object with an audio source");
      for (size_t i = audioSystem().markIndex(); i < plays.size(); ++i) count += plays[i].source == o->ref();
    }
    // After three plays, `atleast 2` passes but `count 2` fails.
    if (atLeast ? count >= *n : count == *n) return StepResult::pass();
    if (size_t dropped = audioSystem().droppedSinceMark())
      return StepResult::fail("the game no longer holds " + std::to_string(dropped) +
                              " of the sounds played since `clear sounds`; clear them nearer the check");
    return StepResult::fail("it played " + std::to_string(count) + " times");
  });
  runner.addCheck("url", [](Runner&, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect url \"URL\""); !u.ok) return u;
    const auto& opened = urlOpener().opened();
    // The whole list is searched with no mark, so a link opened earlier in the run still counts.
    // The address must match exactly.
    if (std::find(opened.begin(), opened.end(), a[0].text) != opened.end()) return StepResult::pass();
    // Both branches have to be std::string, hence the explicit conversion; the lambda is called on
    // the spot to join the links with commas.
    return StepResult::fail(opened.empty() ? std::string("no link was opened")
                                           : "the links opened are: " + [&] {
                                               std::string all;
                                               for (const auto& u : opened) all += (all.empty() ? "" : ", ") + u;
                                               return all;
                                             }());
  });
  runner.addCheck("timescale", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect timescale V"); !u.ok) return u;
    auto n = number(a[0]);
    if (!n) return StepResult::fail("the time scale must be a number");
    double now = r.host().engine().clock().timeScale();
    // The margin only absorbs rounding in doubles: 0.5 against 0.501 fails.
    if (std::abs(now - *n) < 1e-9) return StepResult::pass();
    return StepResult::fail("the time scale is " + formatScalar(now));
  });
  runner.addCheck("audiopaused", [](Runner&, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect audiopaused true|false"); !u.ok) return u;
    auto want = boolean(a[0]);
    if (!want) return StepResult::fail("expected true or false");
    bool paused = audioSystem().paused();
    if (paused == *want) return StepResult::pass();
    return StepResult::fail(paused ? "audio is paused" : "audio is not paused");
  });}

}  // namespace rw::scenario
