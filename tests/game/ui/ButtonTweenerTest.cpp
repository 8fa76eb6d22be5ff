// The button's press-and-release scale.
#include "game/ui/ButtonTweener.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using game::ButtonTweener;
using testing_support::TestWorld;

namespace {

// Builds one button with a tweener on it and drives it through the event system, so the tests
// cover the path from pointer to scale rather than calling the tweener directly.
class ButtonTweenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Canvas");
        button = &engine::UiFactory::CreateButton(canvas.Owner(), "Play", nullptr, {400, 200}, "PLAY");
        tweener = &button->Owner().AddComponent<ButtonTweener>();
        world.Step();
    }
    float Scale() const { return button->GetTransform().LocalScale().x; }
    void Press() {
        // The rectangle needs its final place before the pointer goes down, or the press could
        // miss the button.
        engine::UiSystem::Current().Layout();
        engine::EventSystem::Current().PointerDown(Centre());
    }
    void Release() { engine::EventSystem::Current().PointerUp(Centre()); }
    glm::vec2 Centre() const {
        auto* rect = button->Owner().GetComponent<engine::RectTransform>();
        // The pivot stands in for the centre, which holds as long as the button's pivot is in its
        // middle.
        return glm::vec2(rect->WorldPivot());
    }

    // Declared before the pointers it backs: the world owns the button and the tweener, and they
    // are valid only while it lives.
    TestWorld world{"button-tweener"};
    engine::Button* button = nullptr;
    ButtonTweener* tweener = nullptr;
};

} // namespace

TEST_F(ButtonTweenerTest, PressGrowsToThePressedScaleAndReleaseSettlesBack) {
    Press();
    world.Run(0.2);
    EXPECT_NEAR(Scale(), 1.1f, 1e-4f);
    Release();
    world.Run(0.3);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(ButtonTweenerTest, AnEarlyReleaseStillEndsAtTheRestScale) {
    tweener->baseScale = glm::vec3(0.9f);
    tweener->targetScale = glm::vec3(1.2f);
    // A scale that is neither rest nor target shows that the press does not start from whatever it
    // finds.
    button->GetTransform().SetLocalScale(glm::vec3(0.5f));
    Press();
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f); // the press starts from the rest scale at once
    // Short enough to catch the growth between 0.9 and 1.2, so the release below interrupts it.
    world.Run(0.05);
    float during = Scale();
    EXPECT_GT(during, 0.9f);
    EXPECT_LT(during, 1.2f);
    Release();
    world.Run(0.3);
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f);
}

TEST_F(ButtonTweenerTest, ASwitchedOffTweenerLeavesTheButtonStill) {
    tweener->SetEnabled(false);
    int clicks = 0;
    button->AddClickListener([&] { ++clicks; });
    Press();
    world.Run(0.2);
    Release();
    world.Step();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(clicks, 1); // the button itself still works
}
