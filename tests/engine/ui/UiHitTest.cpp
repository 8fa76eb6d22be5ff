// Routing of the pointer: the top-most touch target, canvas order, canvas groups, inactive and disabled
// things, non-interactable buttons, presses that end elsewhere, drags that take over, masks, and touches that
// fall through to 3D colliders.
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using ui_test::PointerRecorder;
using ui_test::ScreenCenter;

namespace {

struct HitScene {
    testing_support::TestWorld world{"ui"};
    ui_test::ScreenSize screen{1080, 1920};
    std::vector<std::string> log;

    Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 at = {0, 0}) {
        Button& button = UiFactory::CreateButton(parent, name, nullptr, size);
        button.Owner().GetComponent<RectTransform>()->SetAnchoredPosition(at);
        button.AddClickListener([this, name] { log.push_back(name + ":click"); });
        return button;
    }
    void Tap(glm::vec2 at) { EventSystem::Current().Tap(at); }
};

} // namespace

TEST(UiHitTest, TheTopMostTargetTakesTheTouch) {
    HitScene s;
    Canvas& low = UiFactory::CreateCanvas("Low", 0);
    Canvas& high = UiFactory::CreateCanvas("High", 5);
    Canvas& middle = UiFactory::CreateCanvas("Middle", 2); // made last, drawn between the two
    Button& back = s.MakeButton(low.Owner(), "Back", {600, 600});
    Button& child = s.MakeButton(back.Owner(), "Child", {200, 200});
    Button& sibling = s.MakeButton(low.Owner(), "Sibling", {100, 100}, {250, 0});
    glm::vec2 center(540, 960);
    s.Tap(center);                       // the child draws over its parent
    s.Tap(center + glm::vec2(200, 200)); // only the parent there
    s.Tap(center + glm::vec2(250, 0));   // the later sibling draws over the parent
    EXPECT_EQ(s.log, (std::vector<std::string>{"Child:click", "Back:click", "Sibling:click"}));

    s.log.clear();
    Button& mid = s.MakeButton(middle.Owner(), "Mid", {300, 300});
    s.Tap(center); // a higher canvas covers the lower one, whatever their creation order
    s.MakeButton(high.Owner(), "Top", {50, 50});
    s.Tap(center);
    EXPECT_TRUE(EventSystem::Current().TapPath("Low/Back/Child")); // whole-game tests tap by path
    EXPECT_FALSE(EventSystem::Current().TapPath("Low/Nothing"));
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"Mid:click", "Top:click", "Top:click"})); // the tap lands on top
    (void)child;
    (void)sibling;
    (void)mid;
}

TEST(UiHitTest, InactiveObjectsDisabledCanvasesAndClearPicturesLetTouchesThrough) {
    HitScene s;
    Canvas& below = UiFactory::CreateCanvas("Below", 0);
    Canvas& above = UiFactory::CreateCanvas("Above", 1);
    s.MakeButton(below.Owner(), "Below", {400, 400});
    Button& hidden = s.MakeButton(above.Owner(), "Hidden", {400, 400});
    hidden.Owner().SetActive(false);
    s.Tap({540, 960});
    hidden.Owner().SetActive(true);
    above.SetEnabled(false);
    s.Tap({540, 960});
    above.SetEnabled(true);
    hidden.Owner().GetComponent<UiImage>()->SetRaycastTarget(false);
    s.Tap({540, 960});
    EXPECT_EQ(s.log, (std::vector<std::string>{"Below:click", "Below:click", "Below:click"}));
    // A button scaled to nothing (about to pop in) is not there to be hit either.
    hidden.Owner().GetComponent<UiImage>()->SetRaycastTarget(true);
    hidden.Owner().GetTransform().SetLocalScale(glm::vec3(0.0f));
    s.Tap({540, 960});
    EXPECT_EQ(s.log.back(), "Below:click");
    EXPECT_EQ(s.log.size(), 4u);
}

TEST(UiHitTest, CanvasGroupsPassTouchesOrLockTheirButtons) {
    HitScene s;
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    s.MakeButton(canvas.Owner(), "Under", {600, 600});
    RectTransform& panel = UiFactory::CreateElement(canvas.Owner(), "Panel", {600, 600});
    auto& group = panel.Owner().AddComponent<CanvasGroup>();
    Button& over = s.MakeButton(panel.Owner(), "Over", {400, 400});

    group.SetBlocksRaycasts(false); // the panel's subtree takes no touches at all
    s.Tap({540, 960});
    group.SetBlocksRaycasts(true);
    group.SetInteractable(false); // takes the touch, but its buttons do not react
    s.Tap({540, 960});
    EXPECT_FALSE(over.IsInteractable());
    s.world.Step();
    EXPECT_EQ(over.Owner().GetComponent<UiImage>()->Tint(), Button::DISABLED_TINT);
    group.SetInteractable(true);
    s.Tap({540, 960});
    EXPECT_EQ(s.log, (std::vector<std::string>{"Under:click", "Over:click"}));

    // A nested group that ignores its parents starts afresh.
    group.SetBlocksRaycasts(false);
    auto& inner = over.Owner().AddComponent<CanvasGroup>();
    inner.SetIgnoreParentGroups(true);
    s.Tap({540, 960});
    EXPECT_EQ(s.log.back(), "Over:click");
    // Alpha multiplies down the tree.
    group.SetAlpha(0.5f);
    inner.SetIgnoreParentGroups(false);
    inner.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::Resolve(over.Owner()).alpha, 0.25f);
}

TEST(UiHitTest, ANonInteractableButtonBlocksButDoesNotClick) {
    HitScene s;
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    s.MakeButton(canvas.Owner(), "Under", {600, 600});
    Button& locked = s.MakeButton(canvas.Owner(), "Locked", {400, 400});
    auto& recorder = locked.Owner().AddComponent<PointerRecorder>(s.log, "Effect");
    locked.SetInteractable(false);
    s.Tap({540, 960});
    // The press effect on the same object still hears the press (the game switches it off itself).
    EXPECT_EQ(s.log, (std::vector<std::string>{"Effect:down", "Effect:up", "Effect:click"}));
    EXPECT_EQ(locked.Owner().GetComponent<UiImage>()->Tint(), Button::DISABLED_TINT);
    locked.Click(); // nor from code
    EXPECT_EQ(s.log.size(), 3u);
    recorder.SetEnabled(false);
    s.log.clear();
    s.Tap({540, 960});
    EXPECT_TRUE(s.log.empty());
}

TEST(UiHitTest, HandlersOnOneObjectAnswerInComponentOrder) {
    HitScene s;
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    Button& button = UiFactory::CreateButton(canvas.Owner(), "Answer", nullptr, {300, 300});
    button.Owner().AddComponent<PointerRecorder>(s.log, "First");
    button.AddClickListener([&] { s.log.push_back("Button:click"); });
    button.Owner().AddComponent<PointerRecorder>(s.log, "Second");
    auto& events = EventSystem::Current();
    events.PointerDown({540, 960});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(button.Owner().GetComponent<UiImage>()->Tint(), Button::PRESSED_TINT);
    events.PointerUp({540, 960});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(s.log, (std::vector<std::string>{"First:down", "Second:down", "First:up", "Second:up",
                                               "Button:click", "First:click", "Second:click"}));
}

TEST(UiHitTest, APressThatEndsElsewhereDoesNotClick) {
    HitScene s;
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    Button& a = s.MakeButton(canvas.Owner(), "A", {200, 200}, {-300, 0});
    s.MakeButton(canvas.Owner(), "B", {200, 200}, {300, 0});
    auto& events = EventSystem::Current();
    glm::vec2 onA = ScreenCenter(*a.Owner().GetComponent<RectTransform>());
    events.PointerDown(onA);
    events.PointerMove({840, 960});
    events.PointerUp({840, 960}); // released over B: neither clicks
    events.PointerDown(onA);
    events.PointerMove({540, 1500});
    events.PointerUp({540, 1500}); // released over nothing
    EXPECT_TRUE(s.log.empty());
    EXPECT_FALSE(a.IsPressed());
    events.PointerDown(onA);
    events.PointerMove({540, 960});
    events.PointerMove(onA + glm::vec2(10, 0)); // back onto A before letting go
    events.PointerUp(onA + glm::vec2(10, 0));
    EXPECT_EQ(s.log, (std::vector<std::string>{"A:click"}));
}

TEST(UiHitTest, InputDrivesTheEventSystemFrameByFrame) {
    HitScene s;
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    s.MakeButton(canvas.Owner(), "Play", {400, 200});
    Input::Reset();
    Input::PointerPressed({540, 960});
    s.world.Step();
    EXPECT_TRUE(EventSystem::Current().IsPressed());
    Input::PointerReleased({545, 962});
    s.world.Step();
    EXPECT_EQ(s.log, (std::vector<std::string>{"Play:click"}));
    // A quick tap inside one frame still clicks.
    Input::PointerPressed({540, 960});
    Input::PointerReleased({540, 960});
    s.world.Step();
    EXPECT_EQ(s.log.size(), 2u);
    Input::Reset();
}

TEST(UiHitTest, DraggingAScrollGridScrollsWithoutClickingAndTapsStillReachCells) {
    HitScene s;
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    ScrollRect& scroll = UiFactory::CreateScrollGrid(canvas.Owner(), "Shop", {900, 800}, {250, 250}, 3);
    GameObject& content = scroll.Content()->Owner();
    std::vector<Button*> cells;
    for (int i = 0; i < 12; ++i) {
        cells.push_back(&s.MakeButton(content, "Cell" + std::to_string(i), {250, 250}));
    }
    UiSystem::Current().Layout();
    RectTransform& cell0 = *cells[0]->Owner().GetComponent<RectTransform>();
    glm::vec2 start = ScreenCenter(cell0);
    s.Tap(start);
    EXPECT_EQ(s.log, (std::vector<std::string>{"Cell0:click"}));

    auto& events = EventSystem::Current();
    s.log.clear();
    float contentY = scroll.Content()->AnchoredPosition().y;
    events.PointerDown(start);
    EXPECT_TRUE(cells[0]->IsPressed());
    for (int i = 1; i <= 10; ++i) {
        events.PointerMove(start + glm::vec2(0, 30.0f * i)); // a flick upwards
        s.world.Step();
    }
    EXPECT_TRUE(events.IsDragging());
    EXPECT_FALSE(cells[0]->IsPressed()); // the drag took the press away
    events.PointerUp(start + glm::vec2(0, 300));
    EXPECT_TRUE(s.log.empty());
    float released = scroll.Content()->AnchoredPosition().y;
    EXPECT_NEAR(released - contentY, 270.0f, 1.0f); // the drag starts where it passed the threshold
    // It glides on after the release and then stops inside its limits.
    EXPECT_GT(scroll.Velocity().y, 100.0f);
    s.world.Step(5);
    EXPECT_GT(scroll.Content()->AnchoredPosition().y, released);
    s.world.Run(4.0);
    EXPECT_EQ(scroll.Velocity(), glm::vec2(0.0f));
    glm::vec2 cMin, cMax, vMin, vMax;
    scroll.Bounds(cMin, cMax, vMin, vMax);
    EXPECT_LE(cMin.y, vMin.y + 0.5f);
    EXPECT_GE(cMax.y, vMax.y - 0.5f);

    // A cell scrolled out of the viewport cannot be tapped through the mask.
    UiSystem::Current().Layout();
    glm::vec2 hiddenCell = ScreenCenter(cell0);
    ASSERT_GT(hiddenCell.y, 960 + 400); // above the viewport now
    s.Tap(hiddenCell);
    EXPECT_TRUE(s.log.empty());
}

TEST(UiHitTest, TouchesFallThroughToCollidersWhenNoUiTakesThem) {
    HitScene s;
    GameObject& cameraObject = GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetPosition({0, 10, -10});
    cameraObject.GetTransform().LookAt({0, 0, 0});
    GameObject& area = GameObject::Create("Area0");
    area.GetTransform().SetPosition({-2, 0, 0});
    area.AddComponent<Collider>().SetSize({3, 0, 3}); // a flat floor area
    area.AddComponent<PointerRecorder>(s.log, "Area0");
    GameObject& other = GameObject::Create("Area1");
    other.GetTransform().SetPosition({2, 0, 0});
    other.AddComponent<Collider>().SetSize({3, 0, 3});
    other.AddComponent<PointerRecorder>(s.log, "Area1");

    glm::vec2 onArea = glm::vec2(camera.WorldToScreenPoint({-2, 0, 0}));
    s.Tap(onArea);
    EXPECT_EQ(s.log, (std::vector<std::string>{"Area0:down", "Area0:up", "Area0:click"}));
    auto hit = EventSystem::Current().Raycast(onArea);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->worldPoint.x, -2.0f, 1e-3f);
    EXPECT_NEAR(hit->worldPoint.y, 0.0f, 1e-3f);

    // A button over the area takes the touch instead.
    s.log.clear();
    Canvas& hud = UiFactory::CreateCanvas("Hud");
    Button& button = s.MakeButton(hud.Owner(), "Answer", {200, 200});
    button.Owner().GetComponent<RectTransform>()->SetScreenPosition(onArea);
    s.Tap(onArea);
    EXPECT_EQ(s.log, (std::vector<std::string>{"Answer:click"}));
    // Nothing under the pointer: nothing happens.
    s.log.clear();
    s.Tap({1070, 1910});
    EXPECT_TRUE(s.log.empty());
}
