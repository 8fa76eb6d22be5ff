// The UI snapshot that whole-game tests read: what is listed, how, and which elements a tap would reach.
#include "game/ui/UiDump.h"

#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/ui/AlertManager.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/UiKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::TestWorld;

namespace {

// Returns the first listed element with this path, or null when the snapshot leaves it out, so a
// null result is how the tests check that something is hidden. The pointer points into the
// snapshot passed in and must not be used once that snapshot is reassigned.
const nlohmann::ordered_json* Element(const nlohmann::ordered_json& snapshot, const std::string& path) {
    for (const auto& element : snapshot["elements"]) {
        if (element["path"] == path) {
            return &element;
        }
    }
    return nullptr;
}

// Each test gets a fresh world holding one small home screen, with visible elements beside three
// that must stay out of the snapshot, each for a different reason.
class UiDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene's own builder is empty, so the home screen consists of what is built below.
        world.World().Scenes().SetBuildList({{"Home", [](engine::Scene&) {}, nullptr}});
        world.World().Scenes().LoadScene(0);
        world.Step();
        engine::World::BuildScope scope(world.World());
        engine::Canvas& canvas = engine::UiFactory::CreateCanvas("HomeCanvas");
        engine::UiImage& panel = engine::UiFactory::CreateImage(canvas.Owner(), "Panel", nullptr, {800, 400});
        // The anchor also serves as the pivot: the panel's top edge sits 100 below the canvas top,
        // at 1920 - 100 = 1820, and its bottom at 1820 - 400 = 1420. Centred on 540, its left edge
        // is at 540 - 400 = 140.
        panel.GetRectTransform().Place({0.5f, 1.0f}, {800, 400}, {0, -100});
        panel.SetRaycastTarget(false);
        // The label starts out with the localization key as its text; the snapshot must show the
        // translated word and still report the key.
        engine::Label& title =
            engine::UiFactory::CreateLabel(panel.Owner(), "Title", "home_play", 60, {600, 100});
        title.Owner().AddComponent<LocalizedLabel>();
        title.SetRaycastTarget(false);
        play = &engine::UiFactory::CreateButton(canvas.Owner(), "Play", nullptr, {400, 150}, "GO");
        // Anchored at the bottom-left corner, so the offset is directly the x and y expected in
        // the snapshot.
        play->Owner().GetComponent<engine::RectTransform>()->Place({0.0f, 0.0f}, {400, 150}, {300, 200});
        engine::UiFactory::CreateInputField(canvas.Owner(), "Name", nullptr, {500, 120}, "Your name");
        engine::UiImage& hidden = engine::UiFactory::CreateImage(canvas.Owner(), "Hidden", nullptr, {10, 10});
        hidden.Owner().SetActive(false);
        engine::UiImage& clear = engine::UiFactory::CreateImage(canvas.Owner(), "Clear", nullptr, {10, 10});
        clear.SetAlpha(0.0f); // invisible, but it takes taps: keep it off the others
        clear.GetRectTransform().Place({1.0f, 0.0f}, {10, 10});
        engine::UiFactory::CreateCanvas("OffCanvas").SetEnabled(false);
        // The image itself is active and opaque, so only its disabled canvas can keep it out of
        // the list.
        engine::UiFactory::CreateImage(engine::GameObject::Find("OffCanvas")->GetTransform().Owner(), "Ghost",
                                       nullptr, {10, 10});
    }

    TestWorld world{"ui-dump"};
    // Set in SetUp and owned by the scene; valid only while the button's object lives.
    engine::Button* play = nullptr;
};

} // namespace

TEST_F(UiDumpTest, ListsVisibleElementsWithKindTextRectangleAndTaps) {
    world.Step();
    nlohmann::ordered_json snapshot = UiDump::Snapshot();
    EXPECT_EQ(snapshot["scene"], "Home");

    const auto* title = Element(snapshot, "HomeCanvas/Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["kind"], "label");
    EXPECT_EQ((*title)["text"], "PLAY");
    EXPECT_EQ((*title)["key"], "home_play");
    EXPECT_EQ((*title)["tappable"], false);

    // Rectangles are in reference units from the bottom-left corner of the 1080 x 1920 canvas.
    const auto* panel = Element(snapshot, "HomeCanvas/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((*panel)["kind"], "image");
    EXPECT_FALSE(panel->contains("text"));
    // Objects in ordered_json compare in key order, so this also fixes the order x, y, w, h.
    EXPECT_EQ((*panel)["rect"],
              (nlohmann::ordered_json{{"x", 140.0}, {"y", 1420.0}, {"w", 800.0}, {"h", 400.0}}));

    const auto* button = Element(snapshot, "HomeCanvas/Play");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["kind"], "button");
    EXPECT_EQ((*button)["tappable"], true);
    EXPECT_EQ((*button)["rect"],
              (nlohmann::ordered_json{{"x", 300.0}, {"y", 200.0}, {"w", 400.0}, {"h", 150.0}}));
    const auto* caption = Element(snapshot, "HomeCanvas/Play/Label");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ((*caption)["text"], "GO");

    const auto* field = Element(snapshot, "HomeCanvas/Name");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ((*field)["kind"], "input");
    // The placeholder "Your name" is not reported as typed text.
    EXPECT_EQ((*field)["text"], "");
    EXPECT_EQ((*field)["tappable"], true);

    // Left out in turn for an inactive object, zero alpha and a disabled canvas.
    for (const char* gone : {"HomeCanvas/Hidden", "HomeCanvas/Clear", "OffCanvas/Ghost"}) {
        EXPECT_EQ(Element(snapshot, gone), nullptr) << gone;
    }
    // Drawing order: parents before children, canvases in sort order.
    EXPECT_EQ(snapshot["elements"][0]["path"], "HomeCanvas/Panel");
}

TEST_F(UiDumpTest, WhatADialogCoversIsNoLongerTappableAndAButtonThatIsOffIsNot) {
    AlertManager& alert = UiKit::BuildAlert(world.World().ActiveScene());
    world.Step();
    alert.ShowAlert("Saved", "Your name is stored.", AlertIcon::Success);
    world.Run(0.6);
    nlohmann::ordered_json snapshot = UiDump::Snapshot();
    // The button is unchanged and was tappable without the dialog, so the dialog alone makes the
    // difference.
    EXPECT_EQ((*Element(snapshot, "HomeCanvas/Play"))["tappable"], false);
    const auto* close = Element(snapshot, "AlertCanvas/Alert/Panel/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ((*close)["tappable"], true);
    EXPECT_EQ((*Element(snapshot, "AlertCanvas/Alert/Panel/Message"))["text"], "Your name is stored.");
    EXPECT_EQ(snapshot["elements"].back()["path"], "AlertCanvas/Alert/Panel/Close"); // drawn last, on top

    alert.ForceDismiss();
    world.Run(0.6);
    // Switched off only after the dialog is dismissed, so this time the button's own state must be
    // what makes it untappable.
    play->SetInteractable(false);
    snapshot = UiDump::Snapshot();
    EXPECT_EQ((*Element(snapshot, "HomeCanvas/Play"))["tappable"], false);
    EXPECT_EQ(Element(snapshot, "AlertCanvas/Alert/Panel"), nullptr);
}

TEST_F(UiDumpTest, TheFileIsWrittenWhenTheRunEnds) {
    auto file = world.DataDir() / "ui.json";
    UiDump::WriteOnQuit(file);
    world.Step();
    // WriteOnQuit only arranges the write: an ordinary step must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
    world.World().BroadcastQuit();
    auto text = engine::Files::ReadText(file);
    ASSERT_TRUE(text);
    auto parsed = engine::Json::Parse<nlohmann::ordered_json>(*text);
    ASSERT_TRUE(parsed);
    // Nothing changes in the world after the quit, so a snapshot taken now must equal the one
    // written. Parsing as ordered_json keeps the order of keys in the comparison.
    EXPECT_EQ(*parsed, UiDump::Snapshot());
}
