// What one tap on a button calls: its onClick, then each of alsoOnClick in
// order, where a call may also show or hide an object; bad calls are named.

#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw {
namespace {

// Records the order of calls as text, which shows a wrong order or a repeated call as well as a
// missing one.
class CallOrder : public Component {
 public:
  std::string calls;
  // Bindings name operations by string, so a method can be called from a button only under a name
  // registered here.
  static void reflect(TypeBuilder<CallOrder>& t) { t.op("First", &CallOrder::First).op("Second", &CallOrder::Second); }
  void First() { calls += "first "; }
  void Second() { calls += "second "; }
};

class ButtonCalls : public ::testing::Test {
 protected:
  ButtonCalls() {
    // The fixture is built anew for each test, while the registry is shared, so the type is added
    // only when it is not there yet.
    if (!registry().find("CallOrder")) registry().add<CallOrder>("CallOrder");
    engine_ = std::make_unique<Engine>(Engine::Config{".", true});
    engine_->addSubsystem(&ui_);
    engine_->provide<UiSystem>(&ui_);
    GameObject& canvas = engine_->createObject("Canvas");
    canvas.addComponent<Canvas>();
    order_ = engine_->createObject("Order").addComponent<CallOrder>();
    panel_ = &engine_->createObject("Confirm", &canvas);
    // Starts hidden so that a call to show it has a visible effect.
    panel_->setActive(false);
    GameObject& b = engine_->createObject("Skip", &canvas);
    // The taps at (100, 50) aim for the middle of this 200 by 100 button.
    b.addComponent<UiRect>()->rect = {0, 0, 200, 100};
    button_ = b.addComponent<Button>();
    button_->onClick = call("CallOrder", "First");
  }
  // Builds a binding to the panel when the component is "GameObject", otherwise to the object
  // holding CallOrder. It dereferences order_ or panel_, so both must be set before it is used.
  UiBinding call(const char* component, const char* operation, const char* argument = "") {
    UiBinding binding;
    binding.target = std::string(component) == "GameObject" ? panel_->ref() : order_->gameObject().ref();
    binding.component = component;
    binding.operation = operation;
    binding.argument = argument;
    return binding;
  }

  // Declared before engine_, so it is destroyed after the engine that holds a pointer to it. The
  // raw pointers below refer to things the engine created.
  UiSystem ui_;
  std::unique_ptr<Engine> engine_;
  CallOrder* order_ = nullptr;
  GameObject* panel_ = nullptr;
  Button* button_ = nullptr;
};

TEST_F(ButtonCalls, ATapCallsOnClickThenTheOthersInOrderAndCanShowAnObject) {
  // onClick still holds "First" from the constructor, so the expected text starts with "first "
  // although this list does not mention it.
  button_->alsoOnClick = {call("CallOrder", "Second"), call("GameObject", "SetActive", "true")};
  ui_.tap({100, 50});
  EXPECT_EQ(order_->calls, "first second ");
  EXPECT_TRUE(panel_->activeSelf());
  button_->alsoOnClick = {call("GameObject", "SetActive", "false")};
  ui_.tap({100, 50});
  EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(ButtonCalls, BadObjectCallsAreReportedWithWhereTheyAre) {
  struct Row {
    UiBinding binding;
    const char* problem;
  };
  // The rows cover a bad argument, an unknown operation on the object itself and an unknown
  // operation on a component. They are built inside the test because call() needs the fixture's
  // objects.
  const Row rows[] = {
      {call("GameObject", "SetActive", "yes"), "alsoOnClick[0]: GameObject.SetActive takes \"true\" or \"false\", not \"yes\""},
      {call("GameObject", "Destroy", "true"), "alsoOnClick[0]: GameObject has no operation \"Destroy\""},
      {call("CallOrder", "Third"), "alsoOnClick[0]: CallOrder has no operation \"Third\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.problem);
    // The list is replaced, not extended, so the index in the message stays 0. The valid onClick
    // adds no problem of its own, which is why exactly one is expected.
    button_->alsoOnClick = {row.binding};
    std::vector<std::string> problems;
    button_->checkContent(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], row.problem);
  }
}

}  // namespace
}  // namespace rw
