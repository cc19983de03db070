/*
 * Tests InputState against the default bindings: taps, held keys and repeats, cancelling
 * directions, blocking until release, and which pending presses action_states consumes. Button
 * events are fed in with set, and each action_states call stands for one tick.
 */
#include "desktop/input/input_state.hpp"

#include <gtest/gtest.h>

namespace orv2::desktop::input {
namespace {

const Button kRight = Button::key_named("ArrowRight");
const Button kLeft = Button::key_named("ArrowLeft");
const Button kEnter = Button::key_named("Enter");
const Button kZ = Button::key_named("Z");
const Button kUnbound = Button::key_named("Q");

TEST(InputState, TapBetweenTicksCountsForExactlyOneTick) {
  const Bindings bindings = Bindings::defaults();
  InputState input;
  // Down and up both arrive before the tick, so only pressed_ holds Z when the tick reads it.
  input.set(kZ, true);
  input.set(kZ, false);
  EXPECT_TRUE(input.action_states(bindings).jump);
  // A second tick in the same window frame no longer sees the tap.
  EXPECT_FALSE(input.action_states(bindings).jump);
}

TEST(InputState, HeldKeyStaysOnAndRepeatsAddNothing) {
  const Bindings bindings = Bindings::defaults();
  InputState input;
  input.set(kZ, true);
  EXPECT_TRUE(input.action_states(bindings).jump);
  input.set(kZ, true);  // key repeat
  // The repeat finds Z already held and returns early, so it queues no new press, as the empty
  // pressed set confirms.
  EXPECT_TRUE(input.action_states(bindings).jump);
  EXPECT_TRUE(input.pressed().empty());
  input.set(kZ, false);
  EXPECT_FALSE(input.action_states(bindings).jump);
}

TEST(InputState, OppositeDirectionsCancel) {
  const Bindings bindings = Bindings::defaults();
  InputState input;
  input.set(kRight, true);
  input.set(kLeft, true);
  ActionStates states = input.action_states(bindings);
  EXPECT_FALSE(states.left);
  EXPECT_FALSE(states.right);
  input.set(kRight, false);
  states = input.action_states(bindings);
  EXPECT_TRUE(states.left);
  EXPECT_FALSE(states.right);
}

TEST(InputState, BlockedButtonWaitsForReleaseAndNewPress) {
  const Bindings bindings = Bindings::defaults();
  InputState input;
  input.set(kEnter, true);
  input.block_held();
  EXPECT_TRUE(input.held().contains(kEnter));
  // Enter is held but blocked, and block_held dropped its pending press, so Start stays off.
  EXPECT_FALSE(input.action_states(bindings).start);
  input.set(kEnter, true);  // a repeat while blocked
  EXPECT_FALSE(input.action_states(bindings).start);
  // The release clears the block, but with nothing held or pressed Start is still off; only the
  // fresh down after it turns Start on.
  input.set(kEnter, false);
  EXPECT_FALSE(input.action_states(bindings).start);
  input.set(kEnter, true);
  EXPECT_TRUE(input.action_states(bindings).start);
}

TEST(InputState, BlockingAnotherBindingOfTheActionLeavesItOn) {
  Bindings bindings = Bindings::defaults();
  InputState input;
  const Button space = Button::key_named("Space");
  input.set(kZ, true);
  input.block_held();
  input.set(space, true);
  // Z stays blocked, yet Space is another Jump binding that is not blocked, so Jump is on.
  EXPECT_TRUE(input.action_states(bindings).jump);
}

TEST(InputState, UnboundPressesStayForTheMenus) {
  Bindings bindings = Bindings::defaults();
  // T is given to ToggleToolbar so that a bound button without an ActionStates flag is tested too.
  ASSERT_TRUE(bindings.assign(static_cast<std::size_t>(InputAction::ToggleToolbar), Button::key_named("T")));
  InputState input;
  input.set(kUnbound, true);
  input.set(Button::key_named("T"), true);
  input.set(Button::pad_button(PadButton::South), true);
  const ActionStates states = input.action_states(bindings);
  EXPECT_TRUE(states.jump);
  EXPECT_TRUE(input.pressed().contains(kUnbound));
  EXPECT_FALSE(input.pressed().contains(Button::key_named("T")));
  EXPECT_FALSE(input.pressed().contains(Button::pad_button(PadButton::South)));
  // Only Q, which is bound to nothing, survives the tick; T and pad South were consumed.
  EXPECT_EQ(input.pressed().size(), 1u);

  input.block_held();
  // block_held drops unbound presses as well.
  EXPECT_TRUE(input.pressed().empty());
  input.set(kUnbound, false);
  input.set(kUnbound, true);
  // Q is blocked, released and pressed again, so it is held and pressed when clear runs and all
  // three sets are seen emptied.
  input.clear();
  EXPECT_TRUE(input.pressed().empty());
  EXPECT_TRUE(input.held().empty());
  EXPECT_TRUE(input.blocked().empty());
}

TEST(InputState, EveryFlagFollowsItsAction) {
  const Bindings bindings = Bindings::defaults();
  struct Case {
    const char* key;
    // A pointer to the ActionStates flag that the key should set.
    bool ActionStates::*flag;
  };
  const Case cases[] = {
      {"ArrowRight", &ActionStates::right}, {"ArrowLeft", &ActionStates::left}, {"ArrowUp", &ActionStates::up},
      {"ArrowDown", &ActionStates::down},   {"Space", &ActionStates::jump},     {"Shift", &ActionStates::run},
      {"Enter", &ActionStates::start},      {"Backspace", &ActionStates::select}, {"C", &ActionStates::spin_jump},
  };
  for (const auto& c : cases) {
    InputState input;
    input.set(Button::key_named(c.key), true);
    const ActionStates states = input.action_states(bindings);
    ActionStates expected;
    expected.*c.flag = true;
    // Comparing whole structs checks that this one flag is on and every other flag stays false.
    EXPECT_EQ(states, expected) << c.key;
  }
}

}  // namespace
}  // namespace orv2::desktop::input
