// Layout maths of canvases and rectangles: the reference resolution scaled to phone and tablet shapes,
// anchors, pivots, scale and rotation, moves through the Transform, screen points of world points, the safe
// area.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;
using ui_test::ExpectBox;
using ui_test::ScreenBox;
using ui_test::ScreenSize;

TEST(UiLayoutTest, CanvasScalesTheReferenceResolutionToTheWindow) {
    struct Case {
        int width, height;
        float match;
        float scale;
        glm::vec2 canvasSize;
    } cases[] = {
        {1080, 1920, 0.0f, 1.0f, {1080, 1920}},              // 9:16 at reference size
        {540, 960, 0.0f, 0.5f, {1080, 1920}},                // 9:16 smaller
        {1536, 2048, 0.0f, 1536.0f / 1080, {1080, 1440}},    // 3:4 tablet, fit the width: less height
        {1536, 2048, 1.0f, 2048.0f / 1920, {1440, 1920}},    // 3:4, fit the height: more width
        {1080, 2340, 0.0f, 1.0f, {1080, 2340}},              // 9:19.5 phone: more height
        {1080, 2340, 1.0f, 2340.0f / 1920, {886.15f, 1920}}, // 9:19.5 fitting height: narrower
        {1080, 2340, 0.5f, 1.1040f, {978.26f, 2119.57f}},    // halfway, in log space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        testing_support::TestWorld world("ui");
        ScreenSize screen(c.width, c.height);
        Canvas& canvas = UiFactory::CreateCanvas("Canvas", 0, c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-3f);
        EXPECT_NEAR(canvas.CanvasSize().x, c.canvasSize.x, 0.1f);
        EXPECT_NEAR(canvas.CanvasSize().y, c.canvasSize.y, 0.1f);
        // The root rectangle always covers the whole window.
        ExpectBox(ScreenBox(*canvas.Owner().GetComponent<RectTransform>()), {0, 0, c.width, c.height}, 0.1f);
    }
    // Expand fits the whole reference area: the canvas only ever grows beyond 1080 x 1920.
    for (glm::ivec2 size :
         {glm::ivec2(1536, 2048), glm::ivec2(1080, 2340), glm::ivec2(540, 960), glm::ivec2(2048, 1536)}) {
        testing_support::TestWorld world("ui");
        ScreenSize screen(size.x, size.y);
        Canvas& canvas = UiFactory::CreateCanvas("Canvas");
        canvas.SetScaleMode(CanvasScaleMode::Expand);
        glm::vec2 units = canvas.CanvasSize();
        EXPECT_GE(units.x, 1080.0f - 0.01f);
        EXPECT_GE(units.y, 1920.0f - 0.01f);
        EXPECT_TRUE(std::abs(units.x - 1080.0f) < 0.01f || std::abs(units.y - 1920.0f) < 0.01f);
    }
}

TEST(UiLayoutTest, AnchoredElementsStayAtTheirCornersOnEveryShape) {
    // A 200 x 100 badge 40 in from the right and 60 down from the top; a bar along the bottom, 30 units high.
    struct Case {
        int width, height;
        glm::vec4 badge, bar;
    } cases[] = {
        {1080, 1920, {840, 1760, 1040, 1860}, {0, 0, 1080, 30}},
        {540, 960, {420, 880, 520, 930}, {0, 0, 540, 15}},
        {1536, 2048, {1194.67f, 1820.44f, 1479.11f, 1962.67f}, {0, 0, 1536, 30 * 1536.0f / 1080}},
        {1080, 2340, {840, 2180, 1040, 2280}, {0, 0, 1080, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        testing_support::TestWorld world("ui");
        ScreenSize screen(c.width, c.height);
        Canvas& canvas = UiFactory::CreateCanvas("Canvas");
        RectTransform& badge = UiFactory::CreateElement(canvas.Owner(), "Badge");
        badge.Place({1.0f, 1.0f}, {200, 100}, {-40, -60});
        RectTransform& bar = UiFactory::CreateElement(canvas.Owner(), "Bar");
        bar.SetAnchors({0, 0}, {1, 0});
        bar.SetPivot({0.5f, 0.0f});
        bar.SetSizeDelta({0, 30});
        bar.SetAnchoredPosition({0, 0});
        ExpectBox(ScreenBox(badge), c.badge, 0.1f);
        ExpectBox(ScreenBox(bar), c.bar, 0.1f);
    }
}

TEST(UiLayoutTest, StretchedAnchorsPivotsScaleAndRotation) {
    testing_support::TestWorld world("ui");
    ScreenSize screen(1080, 1920);
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    RectTransform& panel = UiFactory::CreateElement(canvas.Owner(), "Panel");
    panel.Stretch({100, 200, 100, 300}); // left, bottom, right, top
    ExpectBox(ScreenBox(panel), {100, 200, 980, 1620});
    EXPECT_EQ(panel.Size(), glm::vec2(880, 1420));

    // Anchors at fractions of the parent: the left half of its lower half.
    RectTransform& quarter = UiFactory::CreateElement(panel.Owner(), "Quarter");
    quarter.SetAnchors({0.0f, 0.0f}, {0.5f, 0.5f});
    quarter.SetSizeDelta({0, 0});
    quarter.SetAnchoredPosition({0, 0});
    ExpectBox(ScreenBox(quarter), {100, 200, 540, 910});

    // Scale and rotation turn about the pivot, not the centre.
    RectTransform& box = UiFactory::CreateElement(panel.Owner(), "Box");
    box.Place({0.0f, 0.0f}, {100, 50}); // pivot at its own bottom-left, at the panel's bottom-left
    box.Owner().GetTransform().SetLocalScale({2, 2, 1});
    ExpectBox(ScreenBox(box), {100, 200, 300, 300});
    box.Owner().GetTransform().SetLocalEulerAngles({0, 0, 90}); // a quarter turn anticlockwise
    ExpectBox(ScreenBox(box), {0, 200, 100, 400}, 0.1f);

    // SetSize keeps the anchors and works out the size delta.
    quarter.SetSize({300, 100});
    EXPECT_NEAR(quarter.Size().x, 300, 1e-3f);
    EXPECT_NEAR(quarter.SizeDelta().x, 300 - 440, 1e-3f);
}

TEST(UiLayoutTest, TransformMovesBecomeAnchoredMovesAndTheTransformFollowsInPixels) {
    testing_support::TestWorld world("ui");
    ScreenSize screen(540, 960); // half the reference: one canvas unit is half a pixel
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    RectTransform& modal = UiFactory::CreateElement(canvas.Owner(), "Modal", {400, 400});
    modal.SetAnchoredPosition({0, 100});
    UiSystem::Current().Layout();
    // The element's Transform sits at its pivot in the parent's space, and its world position is in pixels.
    EXPECT_NEAR(modal.Owner().GetTransform().LocalPosition().y, 100, 1e-4f);
    EXPECT_NEAR(modal.Owner().GetTransform().Position().x, 270, 1e-3f);
    EXPECT_NEAR(modal.Owner().GetTransform().Position().y, 480 + 50, 1e-3f);
    // A slide written to the Transform's local position (as a MoveLocalY tween does) moves the element.
    modal.Owner().GetTransform().SetLocalPosition({0, -1280, 0});
    EXPECT_NEAR(modal.AnchoredPosition().y, -1280, 1e-3f);
    EXPECT_NEAR(ui_test::ScreenCenter(modal).y, 480 - 640, 1e-3f);
    UiSystem::Current().Layout();
    EXPECT_NEAR(modal.AnchoredPosition().y, -1280, 1e-3f);
    // Setting the anchored position afterwards wins over the old Transform move.
    modal.SetAnchoredPosition({0, 0});
    EXPECT_NEAR(ui_test::ScreenCenter(modal).y, 480, 1e-3f);
    EXPECT_NEAR(modal.Owner().GetTransform().LocalPosition().y, 0, 1e-4f);
}

TEST(UiLayoutTest, ButtonPlacedOverA3DPointLandsOnItsScreenPoint) {
    for (glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1536, 2048), glm::ivec2(1080, 2340)}) {
        testing_support::TestWorld world("ui");
        ScreenSize screen(size.x, size.y);
        GameObject& cameraObject = GameObject::Create("Main Camera");
        auto& camera = cameraObject.AddComponent<Camera>();
        cameraObject.GetTransform().SetPosition({0, 8, -10});
        cameraObject.GetTransform().LookAt({0, 0, 0});
        Canvas& canvas = UiFactory::CreateCanvas("Canvas");
        RectTransform& holder = UiFactory::CreateElement(canvas.Owner(), "Answers");
        holder.Stretch({50, 50, 50, 50});
        RectTransform& button = UiFactory::CreateElement(holder.Owner(), "Answer0", {300, 120});
        glm::vec3 area(-3.0f + 0.35f, 0.0f, -1.75f);
        glm::vec3 screenPoint = camera.WorldToScreenPoint(area);
        button.SetScreenPosition(glm::vec2(screenPoint));
        glm::vec3 pivot = button.WorldPivot();
        EXPECT_NEAR(pivot.x, screenPoint.x, 0.01f);
        EXPECT_NEAR(pivot.y, screenPoint.y, 0.01f);
        EXPECT_TRUE(button.ContainsScreenPoint(glm::vec2(screenPoint)));
    }
}

TEST(UiLayoutTest, SafeAreaKeepsItsPanelOffTheNotch) {
    testing_support::TestWorld world("ui");
    ScreenSize screen(1080, 2340);
    SafeArea::SetScreenInsets({0, 60, 0, 120});
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    RectTransform& safe = UiFactory::CreateElement(canvas.Owner(), "Safe");
    safe.Owner().AddComponent<SafeArea>();
    RectTransform& top = UiFactory::CreateElement(safe.Owner(), "TopBar");
    top.Place({0.5f, 1.0f}, {1080, 100});
    UiSystem::Current().Layout();
    ExpectBox(ScreenBox(safe), {0, 60, 1080, 2220});
    ExpectBox(ScreenBox(top), {0, 2120, 1080, 2220});
    SafeArea::SetScreenInsets(glm::vec4(0.0f));
    UiSystem::Current().Layout();
    ExpectBox(ScreenBox(top), {0, 2240, 1080, 2340});
}

TEST(UiLayoutTest, WorldCanvasFacesItsCameraAndMapsUnitsToTheWorld) {
    testing_support::TestWorld world("ui");
    GameObject& cameraObject = GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetPosition({0, 5, -10});
    cameraObject.GetTransform().LookAt({0, 1, 0});
    Canvas& label = UiFactory::CreateWorldCanvas("NameLabel", {300, 80}, 100.0f, true);
    label.Owner().GetTransform().SetPosition({2, 2, 0});
    UiSystem::Current().Layout();
    // It turns with the camera: its right edge is to the right on screen, its top above its bottom.
    RectTransform& rect = *label.Owner().GetComponent<RectTransform>();
    glm::mat4 m = rect.LocalToWorld();
    glm::vec3 right = camera.WorldToScreenPoint(glm::vec3(m * glm::vec4(150, 0, 0, 1)));
    glm::vec3 left = camera.WorldToScreenPoint(glm::vec3(m * glm::vec4(-150, 0, 0, 1)));
    glm::vec3 up = camera.WorldToScreenPoint(glm::vec3(m * glm::vec4(0, 40, 0, 1)));
    glm::vec3 down = camera.WorldToScreenPoint(glm::vec3(m * glm::vec4(0, -40, 0, 1)));
    EXPECT_GT(right.x, left.x);
    EXPECT_NEAR(right.y, left.y, 0.5f);
    EXPECT_GT(up.y, down.y);
    // 300 canvas units at 100 per world unit span 3 world units.
    EXPECT_NEAR(glm::length(glm::vec3(m * glm::vec4(150, 0, 0, 1)) - glm::vec3(m * glm::vec4(-150, 0, 0, 1))),
                3.0f, 1e-4f);
}
