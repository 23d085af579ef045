/*
 * Tests the yes/no dialogs, the completion object that reports their answers, and the numbers
 * behind DialogState. The fixture records each reported answer in heard_, so a test shows a
 * dialog, runs a frame, answers by a tap or through answer(), then checks the objects, the opened
 * links and heard_. The last tests use DialogCompletion and DialogState alone, with no engine.
 */
#include "platform/services/dialogs/local_native_dialogs.h"

#include <gtest/gtest.h>

#include "services_fixture.h"

namespace rw::dialogs {
namespace {

class LocalNativeDialogsTest : public rw::testing::ServicesTest {
 protected:
  LocalNativeDialogsTest() {
    dialogs_ = std::make_unique<LocalNativeDialogs>();
    dialogs_->completion().subscribe([this](DialogState s) { heard_.push_back(s); });
  }
  // Destroys the dialogs while heard_ and the base fixture's engine still exist. Member order
  // alone would destroy heard_ first, though the subscribed lambda writes to it.
  ~LocalNativeDialogsTest() override { dialogs_.reset(); }

  YesNoDialog install() { return {"Install", "Install it?", "Yes", "No", "https://example.org/app"}; }

  std::unique_ptr<LocalNativeDialogs> dialogs_;
  std::vector<DialogState> heard_;
};

TEST_F(LocalNativeDialogsTest, ShowsItsTitleMessageAndButtonsOverEverything) {
  dialogs_->showYesNo(install());
  frames();
  ASSERT_TRUE(shows("/NativeDialog/Dialog"));
  EXPECT_EQ(text("/NativeDialog/Dialog/Box/Title"), "Install");
  EXPECT_EQ(text("/NativeDialog/Dialog/Box/Message"), "Install it?");
  EXPECT_EQ(text("/NativeDialog/Dialog/Box/YesButton/Text"), "Yes");
  EXPECT_EQ(text("/NativeDialog/Dialog/Box/NoButton/Text"), "No");
  // The point (5, 5) is by the screen's top-left corner, so the block on input has to reach the
  // screen's edge.
  EXPECT_TRUE(ui_.hitTest({5, 5}).blockedByModal);
}

TEST_F(LocalNativeDialogsTest, YesOpensTheLinkClosesAndReportsYes) {
  dialogs_->showYesNo(install());
  frames();
  tap("/NativeDialog/Dialog/Box/YesButton");
  frames();
  EXPECT_FALSE(shows("/NativeDialog/Dialog"));
  // Comparing the whole vector also proves that one tap reports one answer, not two.
  EXPECT_EQ(heard_, std::vector<DialogState>{DialogState::Yes});
  EXPECT_EQ(urlOpener_.opened(), std::vector<std::string>{"https://example.org/app"});
}

TEST_F(LocalNativeDialogsTest, NoClosesAndReportsNoWithoutOpeningAnything) {
  dialogs_->showYesNo(install());
  frames();
  tap("/NativeDialog/Dialog/Box/NoButton");
  frames();
  EXPECT_FALSE(shows("/NativeDialog/Dialog"));
  EXPECT_EQ(heard_, std::vector<DialogState>{DialogState::No});
  EXPECT_TRUE(urlOpener_.opened().empty());
}

TEST_F(LocalNativeDialogsTest, ADialogAskedForWhileOneShowsWaitsItsTurn) {
  dialogs_->showYesNo(install());
  dialogs_->showYesNo({"Second", "Again?", "Sure", "Nope", ""});
  frames();
  // Both dialogs count as open, but the label at the shared path belongs to the later one.
  // answer() therefore settles "Second" first, and "Install" is back a frame later.
  EXPECT_EQ(dialogs_->openCount(), 2u);
  EXPECT_EQ(text("/NativeDialog/Dialog/Box/Title"), "Second");
  EXPECT_TRUE(dialogs_->answer(true));
  frames();
  EXPECT_TRUE(urlOpener_.opened().empty()) << "the second dialog has no link";
  EXPECT_EQ(text("/NativeDialog/Dialog/Box/Title"), "Install");
  EXPECT_TRUE(dialogs_->answer(false));
  EXPECT_FALSE(dialogs_->answer(false)) << "nothing left to answer";
  // The refused third answer adds no entry: heard_ holds Yes for "Second" and No for "Install".
  EXPECT_EQ(heard_, (std::vector<DialogState>{DialogState::Yes, DialogState::No}));
}

TEST(DialogCompletion, EveryListenerHearsEveryAnswerUntilItUnsubscribes) {
  DialogCompletion c;
  std::vector<std::string> heard;
  auto a = c.subscribe([&](DialogState s) { heard.push_back(std::string("a:") + nameOf(s)); });
  c.subscribe([&](DialogState s) { heard.push_back(std::string("b:") + nameOf(s)); });
  c.notify(DialogState::Yes);
  c.unsubscribe(a);
  // A repeated unsubscribe and the number 0 must both do nothing; b still hears the next answer.
  c.unsubscribe(a);
  c.unsubscribe(0);
  c.notify(DialogState::No);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:yes", "b:yes", "b:no"}));
}

TEST(DialogCompletion, AListenerThatUnsubscribesAnotherWhileToldStopsIt) {
  DialogCompletion c;
  std::vector<std::string> heard;
  // Captured by reference because the first listener needs a number that exists only after the
  // second subscribes. It is set before notify runs.
  DialogCompletion::Subscription second = 0;
  c.subscribe([&](DialogState) {
    heard.push_back("first");
    c.unsubscribe(second);
    // A listener added during a notification is not told of the answer being delivered, so "late"
    // is missing from the result.
    c.subscribe([&](DialogState) { heard.push_back("late"); });
  });
  second = c.subscribe([&](DialogState) { heard.push_back("second"); });
  c.notify(DialogState::Yes);
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

// Pins each enumerator's number, so inserting or reordering one before Closed fails here.
TEST(DialogState, NumbersAreThoseThePluginReports) {
  EXPECT_EQ(int(DialogState::Ok), 0);
  EXPECT_EQ(int(DialogState::Yes), 1);
  EXPECT_EQ(int(DialogState::No), 2);
  EXPECT_EQ(int(DialogState::Rated), 3);
  EXPECT_EQ(int(DialogState::Remind), 4);
  EXPECT_EQ(int(DialogState::Declined), 5);
  EXPECT_EQ(int(DialogState::Closed), 6);
}

}  // namespace
}  // namespace rw::dialogs
