// The pointer, keys and text as game code sees them frame by frame.
#include "engine/input/Input.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::Key;

// Input is reached through static calls, so a key or pointer left down by one test could show up
// in the next; both ends reset it. The world is a member, so it is alive during both resets.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    testing_support::TestWorld world{"input"};
};

TEST_F(InputTest, APressIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    world.Step();
    Input::PointerPressed(glm::vec2(100.0f, 200.0f));
    world.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100.0f, 200.0f));
    // Moving while held updates the current position only; the place of the press is kept, so a
    // drag can be measured from it.
    Input::PointerMoved(glm::vec2(120.0f, 210.0f));
    world.Step();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(120.0f, 210.0f));
    EXPECT_EQ(Input::PointerDownPosition(), glm::vec2(100.0f, 200.0f));
    Input::PointerReleased(glm::vec2(125.0f, 215.0f));
    world.Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    world.Step();
    EXPECT_FALSE(Input::GetPointerUp());
}

// Both events arrive before the same step. The pointer is already released by then, yet it still
// reads as held for that frame, so code that polls once a frame does not miss the tap.
TEST_F(InputTest, ATapWithinOneFrameIsStillSeenDownHeldAndUp) {
    world.Step();
    Input::PointerPressed(glm::vec2(5.0f, 5.0f));
    Input::PointerReleased(glm::vec2(5.0f, 5.0f));
    world.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(InputTest, KeysBackButtonAndTextBelongToTheFrameTheyArriveBefore) {
    world.Step();
    Input::KeyPressed(Key::Escape);
    Input::TextEntered("Ab");
    // Pieces that arrive before one step are joined in order, including characters of more than
    // one byte.
    Input::TextEntered("ç");
    world.Step();
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_EQ(Input::TextThisFrame(), "Abç");
    Input::KeyReleased(Key::Escape);
    world.Step();
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_EQ(Input::TextThisFrame(), "");
}

} // namespace
