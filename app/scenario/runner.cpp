#include "app/scenario/runner.h"

#include "app/scenario/game_steps.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/store.h"
#include "platform/services/url_opener.h"
#include "platform/ui/widgets.h"

namespace rw::scenario {

namespace {

std::optional<double> number(const Token& t) {
  if (t.quoted || t.text.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(t.text.c_str(), &end);
  if (end != t.text.c_str() + t.text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> boolean(const Token& t) {
  if (t.quoted) return std::nullopt;
  if (t.text == "true") return true;
  if (t.text == "false") return false;
  return std::nullopt;
}

Scalar scalarOf(const Token& t) {
  if (t.quoted) return t.text;
  if (auto b = boolean(t)) return *b;
  if (auto n = number(t)) return *n;
  return t.text;
}

// "Class.operation" into its two halves.
bool splitOperation(const std::string& text, std::string& type, std::string& op) {
  size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
  type = text.substr(0, dot);
  op = text.substr(dot + 1);
  return true;
}

StepResult needArgs(const std::vector<Token>& args, size_t min, size_t max, const char* usage) {
  if (args.size() < min || args.size() > max) return StepResult::fail(std::string("usage: ") + usage);
  return StepResult::pass();
}

}  // namespace

Runner::Runner(HostOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {
  host_ = std::make_unique<GameHost>(options_);
  registerBuiltins();
  addGameSteps(*this);
}

Runner::~Runner() = default;

int Runner::framesFor(double seconds) { return static_cast<int>(std::llround(seconds / GameHost::kHeadlessFrameSeconds)); }

bool Runner::frame() {
  if (host_->engine().quitRequested()) return false;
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

int Runner::run(const Script& script) {
  int passed = 0;
  int failed = 0;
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
      ++passed;
    }
    if (started_ && host_->engine().quitRequested()) {
      if (host_->engine().exitCode() != 0) {
        out_ << "FAIL line " << step.line << ": the game stopped with exit code " << host_->engine().exitCode()
             << " (see its log)\n";
        for (size_t i = Log::instance().markIndex(); i < Log::instance().lines().size(); ++i) {
          const auto& line = Log::instance().lines()[i];
          if (line.starts_with("scene:") || line.starts_with("ui:") || line.starts_with("invoke:"))
            out_ << "     " << line << "\n";
        }
        ++failed;
      }
      break;
    }
  }
  out_ << passed << " passed, " << failed << " failed\n";
  return failed;
}

StepResult Runner::runStep(const Step& step) {
  const std::string& name = step.tokens.front().text;
  std::vector<Token> args(step.tokens.begin() + 1, step.tokens.end());
  if (step.tokens.front().quoted) return StepResult::fail("a step starts with a command, not a string");
  if (name == "expect") return runExpect(step, std::move(args));
  auto it = commands_.find(name);
  if (it == commands_.end()) return StepResult::fail("unknown step \"" + name + "\"");
  if (name != "store" && name != "start" && name != "seed" && name != "content") {
    if (auto r = ensureStarted(); !r.ok) return r;
  }
  return it->second(*this, args);
}

StepResult Runner::runExpect(const Step&, std::vector<Token> args) {
  if (args.empty()) return StepResult::fail("expect what?");
  std::optional<double> within;
  if (args.size() >= 2 && !args[args.size() - 2].quoted && args[args.size() - 2].text == "within") {
    within = number(args.back());
    if (!within || *within < 0) return StepResult::fail("\"within\" needs a number of seconds");
    args.resize(args.size() - 2);
  }
  std::string name = args.front().text;
  auto it = checks_.find(name);
  if (it == checks_.end()) return StepResult::fail("unknown check \"expect " + name + "\"");
  if (name != "store" && name != "nostore") {
    if (auto r = ensureStarted(); !r.ok) return r;
  }
  std::vector<Token> rest(args.begin() + 1, args.end());
  StepResult result = it->second(*this, rest);
  if (result.ok || !within) return result;
  int frames = framesFor(*within);
  for (int i = 0; i < frames; ++i) {
    if (!frame()) break;
    result = it->second(*this, rest);
    if (result.ok) return result;
  }
  result.message += " (still so after " + formatScalar(*within) + " s)";
  return result;
}

void Runner::registerBuiltins() {
  // ------------------------------------------------------------ set-up and time
  addCommand("store", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 3, 3, "store int|float|string KEY VALUE"); !u.ok) return u;
    ProgressStore& store = r.host().engine().store();
    const std::string& kind = a[0].text;
    if (kind == "string") {
      store.setString(a[1].text, a[2].text);
      return StepResult::pass();
    }
    auto n = number(a[2]);
    if (!n) return StepResult::fail("\"" + a[2].text + "\" is not a number");
    if (kind == "int") {
      if (std::floor(*n) != *n || *n < INT32_MIN || *n > INT32_MAX) return StepResult::fail("not a 32-bit integer");
      store.setInt(a[1].text, static_cast<int>(*n));
    } else if (kind == "float") {
      store.setFloat(a[1].text, static_cast<float>(*n));
    } else {
      return StepResult::fail("the type is int, float or string, not \"" + kind + "\"");
    }
    return StepResult::pass();
  });
  // A scenario that needs scenes of its own (stand-ins for scenes another part
  // of the game provides) names their folder first, before any step: its
  // scenes replace the game's of the same name, the rest comes from the game.
  addCommand("content", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "content \"DIR\" (the first step)"); !u.ok) return u;
    if (r.started_) return StepResult::fail("`content` comes before `start`");
    r.options_.sceneOverlays.push_back(a[0].text);
    r.host_.reset();
    r.host_ = std::make_unique<GameHost>(r.options_);
    return StepResult::pass();
  });
  addCommand("start", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 0, 1, "start [\"SCENE\"]"); !u.ok) return u;
    std::string scene = a.empty() ? std::string() : a[0].text;
    std::string error;
    if (!r.started_) {
      if (!r.host().boot(scene, &error)) return StepResult::fail(error);
      r.started_ = true;
      return StepResult::pass();
    }
    if (scene.empty()) return StepResult::fail("the game is already started; `start \"SCENE\"` switches scenes");
    if (!r.host().engine().loadSceneNow(scene, &error)) return StepResult::fail(error);
    return StepResult::pass();
  });
  addCommand("wait", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "wait SECONDS"); !u.ok) return u;
    auto s = number(a[0]);
    if (!s || *s < 0) return StepResult::fail("\"" + a[0].text + "\" is not a number of seconds");
    r.runFrames(framesFor(*s));
    return StepResult::pass();
  });
  addCommand("frames", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "frames N"); !u.ok) return u;
    auto n = number(a[0]);
    if (!n || *n < 0 || std::floor(*n) != *n) return StepResult::fail("\"" + a[0].text + "\" is not a frame count");
    r.runFrames(static_cast<int>(*n));
    return StepResult::pass();
  });
  addCommand("seed", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "seed N"); !u.ok) return u;
    auto n = number(a[0]);
    if (!n || *n < 0 || std::floor(*n) != *n) return StepResult::fail("\"" + a[0].text + "\" is not a seed");
    r.host().engine().random().seed(static_cast<uint32_t>(*n));
    return StepResult::pass();
  });
  addCommand("set", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "set REF VALUE"); !u.ok) return u;
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    if (!writeScalar(*ref, scalarOf(a[1]), &error)) return StepResult::fail(error);
    return StepResult::pass();
  });

  // ------------------------------------------------------------ acting
  auto findButton = [](Runner& r, const std::vector<Token>& a, Button** out) -> StepResult {
    std::string type, op;
    if (!splitOperation(a[0].text, type, op)) return StepResult::fail("expected Class.operation, got \"" + a[0].text + "\"");
    std::string argument = a.size() > 1 ? a[1].text : std::string();
    Button* found = nullptr;
    int inactive = 0;
    r.host().engine().forEachObject([&](GameObject& o) {
      Button* b = o.getComponent<Button>();
      if (!b || found) return;
      if (b->onClick.component != type || b->onClick.operation != op || b->onClick.argument != argument) return;
      if (o.activeInHierarchy() && b->interactable && b->isActiveAndEnabled()) found = b;
      else ++inactive;
    });
    if (!found) {
      std::string what = a[0].text + (a.size() > 1 ? " \"" + argument + "\"" : "");
      return StepResult::fail("no active, interactable button is bound to " + what +
                              (inactive ? " (" + std::to_string(inactive) + " inactive or not interactable)" : ""));
    }
    *out = found;
    return StepResult::pass();
  };
  addCommand("press", [findButton](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 2, "press Class.operation [\"ARG\"]"); !u.ok) return u;
    Button* button = nullptr;
    if (auto f = findButton(r, a, &button); !f.ok) return f;
    UiSystem& ui = r.host().ui();
    glm::vec4 rect = ui.rectOf(button->gameObject());
    glm::vec2 centre{rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
    UiHit hit = ui.hitTest(centre);
    if (hit.object != &button->gameObject() || hit.taker != button) {
      return StepResult::fail("the tap at the centre of " + button->gameObject().path() + " is taken by " +
                              hit.describe());
    }
    ui.tap(centre);
    r.frame();
    return StepResult::pass();
  });
  // A tap at the centre of an object's rectangle, taken by whatever lies on top there.
  addCommand("tap", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "tap REF"); !u.ok) return u;
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    GameObject* o = objectOf(*ref);
    if (!o || !o->activeInHierarchy()) return StepResult::fail("\"" + a[0].text + "\" is not an active object");
    UiSystem& ui = r.host().ui();
    glm::vec4 rect = ui.rectOf(*o);
    ui.tap({rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f});
    r.frame();
    return StepResult::pass();
  });
  addCommand("call", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 2, "call Class.operation [\"ARG\"]"); !u.ok) return u;
    std::string type, op;
    if (!splitOperation(a[0].text, type, op)) return StepResult::fail("expected Class.operation, got \"" + a[0].text + "\"");
    Component* c = r.host().engine().findComponent(type);
    if (!c) return StepResult::fail("no " + type + " in the loaded scenes");
    const OperationDesc* desc = c->type().operation(op);
    if (!desc) return StepResult::fail(type + " has no operation \"" + op + "\"");
    if (desc->takesString != (a.size() > 1))
      return StepResult::fail(type + "." + op + (desc->takesString ? " takes one string argument" : " takes no argument"));
    desc->call(*c, a.size() > 1 ? a[1].text : std::string());
    r.frame();
    return StepResult::pass();
  });
  addCommand("key", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "key NAME"); !u.ok) return u;
    Input& input = r.host().engine().input();
    input.pressKey(a[0].text);
    r.frame();
    input.releaseKey(a[0].text);
    return StepResult::pass();
  });
  addCommand("hold", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "hold NAME SECONDS"); !u.ok) return u;
    auto s = number(a[1]);
    if (!s || *s < 0) return StepResult::fail("\"" + a[1].text + "\" is not a number of seconds");
    Input& input = r.host().engine().input();
    input.pressKey(a[0].text);
    r.runFrames(std::max(1, framesFor(*s)));
    input.releaseKey(a[0].text);
    return StepResult::pass();
  });
  auto fieldFor = [](Runner& r, const Token& t, InputField** out) -> StepResult {
    std::string error;
    auto ref = r.ref(t, &error);
    if (!ref) return StepResult::fail(error);
    GameObject* o = objectOf(*ref);
    if (!o) return StepResult::fail("\"" + t.text + "\" is not an object");
    InputField* field = o->getComponent<InputField>();
    if (!field) {
      // The object may be the field's text label.
      r.host().engine().forEachObject([&](GameObject& candidate) {
        if (InputField* f = candidate.getComponent<InputField>(); f && !field && f->textLabel.object == o->ref())
          field = f;
      });
    }
    if (!field) return StepResult::fail(o->path() + " is neither an input field nor the text of one");
    *out = field;
    return StepResult::pass();
  };
  addCommand("type", [fieldFor](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "type REF \"TEXT\""); !u.ok) return u;
    InputField* field = nullptr;
    if (auto f = fieldFor(r, a[0], &field); !f.ok) return f;
    const std::string& text = a[1].text;
    for (size_t i = 0; i < text.size();) {
      size_t len = 1;
      while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
      field->setText(field->text() + text.substr(i, len));
      i += len;
    }
    r.frame();
    return StepResult::pass();
  });
  addCommand("clear", [fieldFor](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "clear REF | clear log | clear sounds"); !u.ok) return u;
    if (!a[0].quoted && a[0].text == "log") {
      Log::instance().clearMark();
      return StepResult::pass();
    }
    if (!a[0].quoted && a[0].text == "sounds") {
      AudioSystem::instance().clearMark();
      return StepResult::pass();
    }
    InputField* field = nullptr;
    if (auto f = fieldFor(r, a[0], &field); !f.ok) return f;
    field->setText("");
    r.frame();
    return StepResult::pass();
  });

  // ------------------------------------------------------------ checking
  addCheck("scene", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect scene \"NAME\""); !u.ok) return u;
    Scene* scene = r.host().engine().activeScene();
    std::string now = scene ? scene->name() : "(none)";
    if (now == a[0].text) return StepResult::pass();
    return StepResult::fail("the scene is \"" + now + "\"");
  });
  addCheck("active", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "expect active REF true|false"); !u.ok) return u;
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
  addCheck("text", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "expect text REF \"TEXT\""); !u.ok) return u;
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    std::string text;
    if (ref->kind == RefValue::Kind::Field && ref->type->kind == FieldKind::String) {
      text = *static_cast<std::string*>(ref->address);
    } else {
      GameObject* o = objectOf(*ref);
      Component* c = componentOf(*ref);
      Label* label = dynamic_cast<Label*>(c);
      if (!label && o) label = o->getComponentInChildren<Label>();
      if (!label) return StepResult::fail("\"" + a[0].text + "\" has no text label");
      text = label->text;
    }
    if (text == a[1].text) return StepResult::pass();
    return StepResult::fail("the text is \"" + text + "\"");
  });
  addCheck("value", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 3, "expect value REF VALUE [TOLERANCE]"); !u.ok) return u;
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    auto value = readScalar(*ref, &error);
    if (!value) return StepResult::fail(error);
    Scalar want = scalarOf(a[1]);
    double tolerance = 0;
    if (a.size() == 3) {
      auto t = number(a[2]);
      if (!t) return StepResult::fail("the tolerance must be a number");
      tolerance = *t;
    }
    bool same = false;
    if (auto* d = std::get_if<double>(&*value); d && std::holds_alternative<double>(want))
      same = std::abs(*d - std::get<double>(want)) <= tolerance + 1e-6 * std::max(1.0, std::abs(*d));
    else same = *value == want;
    if (same) return StepResult::pass();
    return StepResult::fail("the value is " + formatScalar(*value));
  });
  addCheck("store", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 3, 3, "expect store int|float|string KEY VALUE"); !u.ok) return u;
    ProgressStore& store = r.host().engine().store();
    const std::string& kind = a[0].text;
    const std::string& key = a[1].text;
    auto held = store.kindOf(key);
    if (!held) return StepResult::fail("the store has no \"" + key + "\"");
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
      return v == *n ? StepResult::pass() : StepResult::fail("\"" + key + "\" is " + std::to_string(v));
    }
    if (kind == "float") {
      if (*held != ProgressStore::Kind::Float) return StepResult::fail("\"" + key + "\" is not a float");
      float v = store.getFloat(key);
      return std::abs(v - *n) <= 1e-4 ? StepResult::pass()
                                      : StepResult::fail("\"" + key + "\" is " + formatScalar(double(v)));
    }
    return StepResult::fail("the type is int, float or string, not \"" + kind + "\"");
  });
  addCheck("nostore", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect nostore KEY"); !u.ok) return u;
    if (!r.host().engine().store().hasKey(a[0].text)) return StepResult::pass();
    return StepResult::fail("the store holds \"" + a[0].text + "\"");
  });
  addCheck("exists", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 2, 2, "expect exists REF true|false"); !u.ok) return u;
    auto want = boolean(a[1]);
    if (!want) return StepResult::fail("expected true or false, got \"" + a[1].text + "\"");
    std::string error;
    auto ref = r.ref(a[0], &error);
    bool exists = ref && objectOf(*ref) != nullptr && !objectOf(*ref)->destroyed();
    if (exists == *want) return StepResult::pass();
    return StepResult::fail(exists ? "it exists" : "it does not exist (" + error + ")");
  });
  addCheck("log", [](Runner&, const std::vector<Token>& a) {
    if (a.size() != 1 && a.size() != 3) return StepResult::fail("usage: expect log \"LINE\" [count N]");
    const auto& lines = Log::instance().lines();
    int count = 0;
    for (size_t i = Log::instance().markIndex(); i < lines.size(); ++i) count += lines[i] == a[0].text;
    if (a.size() == 1) return count > 0 ? StepResult::pass() : StepResult::fail("no such line in the log");
    auto n = number(a[2]);
    if (a[1].text != "count" || !n) return StepResult::fail("usage: expect log \"LINE\" [count N]");
    if (count == *n) return StepResult::pass();
    return StepResult::fail("the line appears " + std::to_string(count) + " times");
  });
  addCheck("sound", [](Runner& r, const std::vector<Token>& a) {
    if (a.size() != 3 || a[1].text != "count") return StepResult::fail("usage: expect sound REF count N");
    auto n = number(a[2]);
    if (!n) return StepResult::fail("the count must be a number");
    std::string error;
    auto ref = r.ref(a[0], &error);
    if (!ref) return StepResult::fail(error);
    const auto& plays = AudioSystem::instance().plays();
    int count = 0;
    if (ref->kind == RefValue::Kind::Field && ref->type->kind == FieldKind::Clip) {
      const std::string& clip = static_cast<ClipRef*>(ref->address)->name;
      for (size_t i = AudioSystem::instance().markIndex(); i < plays.size(); ++i) count += plays[i].clip == clip;
    } else {
      GameObject* o = objectOf(*ref);
      if (!o) return StepResult::fail("\"" + a[0].text + "\" is neither a sound nor an object with an audio source");
      for (size_t i = AudioSystem::instance().markIndex(); i < plays.size(); ++i) count += plays[i].source == o->ref();
    }
    if (count == *n) return StepResult::pass();
    return StepResult::fail("it played " + std::to_string(count) + " times");
  });
  addCheck("url", [](Runner&, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect url \"URL\""); !u.ok) return u;
    const auto& opened = UrlOpener::instance().opened();
    if (std::find(opened.begin(), opened.end(), a[0].text) != opened.end()) return StepResult::pass();
    return StepResult::fail(opened.empty() ? std::string("no link was opened")
                                           : "the links opened are: " + [&] {
                                               std::string all;
                                               for (const auto& u : opened) all += (all.empty() ? "" : ", ") + u;
                                               return all;
                                             }());
  });
  addCheck("timescale", [](Runner& r, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect timescale V"); !u.ok) return u;
    auto n = number(a[0]);
    if (!n) return StepResult::fail("the time scale must be a number");
    double now = r.host().engine().clock().timeScale();
    if (std::abs(now - *n) < 1e-9) return StepResult::pass();
    return StepResult::fail("the time scale is " + formatScalar(now));
  });
  addCheck("audiopaused", [](Runner&, const std::vector<Token>& a) {
    if (auto u = needArgs(a, 1, 1, "expect audiopaused true|false"); !u.ok) return u;
    auto want = boolean(a[0]);
    if (!want) return StepResult::fail("expected true or false");
    bool paused = AudioSystem::instance().paused();
    if (paused == *want) return StepResult::pass();
    return StepResult::fail(paused ? "audio is paused" : "audio is not paused");
  });
}

}  // namespace rw::scenario
