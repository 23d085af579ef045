/*
 * Drives an Input by hand through presses, takes, releases and frame ends, and checks what
 * keyPressed and keyHeld answer.
 */
#include "platform/engine/input.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(Input, ATakenKeyReadsAsUpUntilPressedAgain) {
  Input input;
  input.pressKey("escape");
  ASSERT_TRUE(input.keyPressed("escape"));
  input.takeKey("escape");
  EXPECT_FALSE(input.keyPressed("escape"));
  EXPECT_FALSE(input.keyHeld("escape"));
  input.endFrame();
  // Still held by the player, still taken.
  EXPECT_FALSE(input.keyHeld("escape"));
  // The release ends the taken state, so the next press counts again.
  input.releaseKey("escape");
  input.endFrame();
  input.pressKey("escape");
  EXPECT_TRUE(input.keyPressed("escape"));
  EXPECT_TRUE(input.keyHeld("escape"));
}

TEST(Input, APressTakenAndReleasedInOneFrameIsFreshNextTime) {
  Input input;
  input.pressKey("escape");
  input.releaseKey("escape");
  // The release has already happened, so no later one will come to end the taken state before the
  // next press.
  input.takeKey("escape");
  EXPECT_FALSE(input.keyHeld("escape"));
  input.endFrame();
  input.pressKey("escape");
  EXPECT_TRUE(input.keyHeld("escape"));
}

TEST(Input, TakingAKeyThatIsUpChangesNothing) {
  Input input;
  // A mark left behind here would swallow the press that follows.
  input.takeKey("escape");
  input.pressKey("escape");
  EXPECT_TRUE(input.keyPressed("escape"));
}

}  // namespace
}  // namespace rw
