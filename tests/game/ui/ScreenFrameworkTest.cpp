// The screen framework: screens registering with the UI manager and found by class, the sliding dialog and
// its hide guard, and the app-wide alert.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/ui/AlertManager.h"
#include "game/ui/BasicModal.h"
#include "game/ui/CanvasController.h"
#include "game/ui/OldCanvasController.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Puts small stand-alone screens and dialogs into a stepped world and checks who is listed, what
// is visible and what listeners hear. Screens join the UI manager's list during the first step
// after creation and leave it when they are destroyed, so tests step the world between an action
// and a lookup. Dialogs go through Show and Hide, with a flag that blocks further requests while
// one is closing. The alert is built on such a dialog and adds its own rule for when it may be
// closed.
class HomeScreen : public CanvasController {};
class ShopScreen : public CanvasController {};
// A second level of inheritance, so that a lookup by base class has a subclass to find.
class FancyHomeScreen : public HomeScreen {};

// Gives each screen a canvas of its own. The screen can't be looked up yet when this returns; step
// the world first.
template <class T> T& MakeScreen(const std::string& name) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(name);
    return canvas.Owner().AddComponent<T>();
}

class ScreenFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two empty scenes are enough: loading index 1 is how a test takes the screens' scene
        // away.
        world.World().Scenes().SetBuildList(
            {{"A", [](engine::Scene&) {}, nullptr}, {"B", [](engine::Scene&) {}, nullptr}});
    }
    TestWorld world{"screens"};
};

} // namespace

TEST_F(ScreenFrameworkTest, GetCanvasFindsTheFirstRegisteredScreenOfAClassOrItsSubclasses) {
    auto& fancy = MakeScreen<FancyHomeScreen>("Fancy");
    auto& home = MakeScreen<HomeScreen>("Home");
    auto& shop = MakeScreen<ShopScreen>("Shop");
    world.Step();
    UIManager& ui = UIManager::Instance();
    // Registration order decides, not the closest type: the exact HomeScreen comes second and
    // loses.
    EXPECT_EQ(ui.GetCanvas<HomeScreen>(), &fancy); // registered first, and a HomeScreen too
    EXPECT_EQ(ui.GetCanvas<FancyHomeScreen>(), &fancy);
    EXPECT_EQ(ui.GetCanvas<ShopScreen>(), &shop);
    EXPECT_EQ(ui.GetCanvas<CanvasController>(), &fancy);
    engine::Object::Destroy(&fancy.Owner());
    // The destroyed screen has left the list after this step, and the same lookup moves on to the
    // next match.
    world.Step();
    EXPECT_EQ(ui.GetCanvas<HomeScreen>(), &home);
    EXPECT_EQ(ui.canvases.size(), 2u);

    // The manager outlives the scene; the screens of the scene leave it.
    world.World().Scenes().LoadScene(1);
    world.Step();
    ASSERT_TRUE(UIManager::HasInstance());
    EXPECT_TRUE(ui.canvases.empty());
    // Starts as a non-null pointer, so that null afterwards proves a failed lookup overwrites it.
    HomeScreen* found = &home;
    ui.TryGetCanvas(found);
    EXPECT_EQ(found, nullptr);
    LogCapture log;
    EXPECT_EQ(ui.GetCanvas<ShopScreen>(), nullptr);
    EXPECT_TRUE(log.Contains("ShopScreen' is registered."));
}

TEST_F(ScreenFrameworkTest, ScreensDestroyedWhileQuittingStayListedWithoutALogLine) {
    auto& home = MakeScreen<HomeScreen>("Home");
    world.Step();
    // Sets isQuitting on the screen, and a screen with that flag doesn't unregister when
    // destroyed. That is why one entry remains below.
    world.World().BroadcastQuit();
    EXPECT_TRUE(home.isQuitting);
    LogCapture log;
    engine::Object::Destroy(&home.Owner());
    world.Step();
    EXPECT_EQ(UIManager::Instance().canvases.size(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ScreenFrameworkTest, UnregisteringNothingOrAStrangerIsLoggedAndSkipped) {
    auto& home = MakeScreen<HomeScreen>("Home");
    auto& stranger = MakeScreen<ShopScreen>("Shop");
    world.Step();
    UIManager& ui = UIManager::Instance();
    // Makes the shop screen a stranger. Done before the capture starts, so the log holds just the
    // two calls that follow.
    ui.UnregisterCanvas(&stranger);
    LogCapture log;
    ui.UnregisterCanvas(nullptr);
    ui.UnregisterCanvas(&stranger);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Is null, skipping", "Does not include, skipping"}));
    // Registered twice: listed twice, and one unregistration removes one entry.
    ui.RegisterCanvas(&home);
    // Takes out one of the two entries for this screen, so the lookup still finds it.
    ui.UnregisterCanvas(&home);
    EXPECT_EQ(ui.GetCanvas<HomeScreen>(), &home);
}

TEST_F(ScreenFrameworkTest, ShowAndHideSwitchTheCanvasAndTellTheListener) {
    auto& screen = MakeScreen<HomeScreen>("Home");
    std::vector<bool> told;
    // The argument is true for hiding and false for showing.
    screen.OnToggle = [&](bool hidden) { told.push_back(hidden); };
    world.Step();
    screen.Hide();
    EXPECT_FALSE(screen.Enabled());
    // The qualified call reads the component's own enabled state, past any Enabled that the canvas
    // class may define.
    EXPECT_FALSE(screen.canvas->engine::Component::Enabled());
    screen.Show();
    EXPECT_TRUE(screen.Enabled());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    auto& old = MakeScreen<OldCanvasController>("Hud");
    world.Step();
    old.Hide();
    EXPECT_FALSE(old.canvas->engine::Component::Enabled());
    // Shown again first, so that the disabled canvas below is the work of HideInstantly and not
    // left over from Hide.
    old.Show();
    old.HideInstantly();
    EXPECT_FALSE(old.canvas->engine::Component::Enabled());
}

namespace {

// Plain pointers into the scene, which owns the objects; panel is null for a dialog built without
// one.
struct Dialog {
    BasicModal* modal;
    engine::UiImage* backdrop;
    engine::RectTransform* panel;
};

Dialog MakeDialog(bool withPanel) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Canvas");
    engine::RectTransform& root = engine::UiFactory::CreateElement(canvas.Owner(), "Dialog");
    auto& modal = root.Owner().AddComponent<BasicModal>();
    // Starts fully transparent, so the alpha of 0.5 after opening comes from Show.
    auto& backdrop =
        engine::UiFactory::CreateImage(root.Owner(), "Backdrop", nullptr, {1080, 1920}, {0, 0, 0, 0});
    modal.backdrop = &backdrop;
    engine::RectTransform* panel = nullptr;
    if (withPanel) {
        panel = &engine::UiFactory::CreateElement(root.Owner(), "Panel", {600, 400});
        modal.modal = panel;
    }
    // Switched off last, once everything is connected: a dialog starts closed and Show has to
    // activate it.
    root.Owner().SetActive(false);
    return {&modal, &backdrop, panel};
}

} // namespace

TEST_F(ScreenFrameworkTest, ADialogSlidesInAndOutAndIgnoresRequestsWhileClosing) {
    Dialog dialog = MakeDialog(true);
    std::vector<bool> told;
    dialog.modal->OnToggle = [&](bool hiding) { told.push_back(hiding); };
    world.Step();
    dialog.modal->Show();
    EXPECT_TRUE(dialog.modal->IsActive());
    // No frame has run since Show: the panel is put at the hidden position immediately, so it
    // can't flash in the middle before sliding.
    EXPECT_FLOAT_EQ(dialog.panel->GetTransform().LocalPosition().y, BasicModal::HIDDEN_Y); // at once
    world.Run(0.6);
    EXPECT_NEAR(dialog.panel->GetTransform().LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(dialog.backdrop->Alpha(), 0.5f, 1e-4f);

    dialog.modal->Hide();
    // The guard: while this is set, both Show and Hide are ignored, and it clears when the closing
    // ends.
    EXPECT_TRUE(dialog.modal->willDismiss);
    world.Run(0.2);
    dialog.modal->Show(); // dropped
    dialog.modal->Hide(); // no second animation
    // 0.55 s after the first Hide the dialog is gone. Had the second Hide begun a new half-second
    // animation at 0.2 s, it would still be open here.
    world.Run(0.35);
    EXPECT_FALSE(dialog.modal->IsActive());
    EXPECT_FALSE(dialog.modal->willDismiss);
    EXPECT_NEAR(dialog.panel->GetTransform().LocalPosition().y, BasicModal::HIDDEN_Y, 1e-3f);
    // The dropped Show and Hide told the listener nothing; two accepted requests give two entries.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    // Idle again: it opens.
    dialog.modal->Show();
    EXPECT_TRUE(dialog.modal->IsActive());
}

TEST_F(ScreenFrameworkTest, ADialogWithoutAPanelClosesAfterHalfASecondEvenWhenTheGameIsFrozen) {
    Dialog dialog = MakeDialog(false);
    world.Step();
    dialog.modal->Show();
    world.Run(0.5);
    // With the game frozen, the closing must still advance, so it has to run on real time.
    engine::Time::SetTimeScale(0.0f);
    dialog.modal->Hide();
    // 0.45 s and then 0.55 s bracket the half second from both sides.
    world.Run(0.45);
    EXPECT_TRUE(dialog.modal->IsActive());
    world.Run(0.1);
    EXPECT_FALSE(dialog.modal->IsActive());
    EXPECT_FALSE(dialog.modal->willDismiss);
}

TEST_F(ScreenFrameworkTest, TheAlertShowsItsIconOrBusyIndicatorAndOnlyClosesWhenItMay) {
    AlertManager& alert = UiKit::BuildAlert(world.World().ActiveScene());
    world.Step();
    ASSERT_TRUE(AlertManager::HasInstance());
    engine::GameObject& title = alert.titleLabel->Owner();

    // The third argument marks a busy alert: it shows the loading indicator and offers no close
    // button.
    alert.ShowAlert("", "Please wait", true);
    EXPECT_TRUE(alert.modal->IsActive());
    EXPECT_TRUE(alert.loadingIcon->ActiveSelf());
    EXPECT_FALSE(alert.iconImg->Owner().ActiveSelf());
    EXPECT_FALSE(title.ActiveSelf());
    EXPECT_FALSE(alert.closeButton->ActiveSelf());
    EXPECT_EQ(alert.messageLabel->Text(), "Please wait");
    world.Run(0.6);
    alert.Dismiss();
    world.Run(0.6);
    EXPECT_TRUE(alert.modal->IsActive()); // a busy alert stays
    // Closes even a busy alert, where Dismiss had no effect.
    alert.ForceDismiss();
    world.Run(0.6);
    EXPECT_FALSE(alert.modal->IsActive());

    // An icon alert keeps the hidden title line hidden, whatever its title.
    const struct {
        AlertIcon icon;
        size_t index;
    } cases[] = {{AlertIcon::Success, 0}, {AlertIcon::Error, 1}, {AlertIcon::Reward, 2}};
    for (const auto& c : cases) {
        // Shown three times without closing in between: each call replaces the content of the open
        // alert.
        alert.ShowAlert("Title", "Done", c.icon);
        EXPECT_FALSE(title.ActiveSelf());
        EXPECT_TRUE(alert.iconImg->Owner().ActiveSelf());
        EXPECT_FALSE(alert.loadingIcon->ActiveSelf());
        // Checked first, since two null sprites would also compare as equal.
        ASSERT_NE(alert.icons[c.index], nullptr);
        EXPECT_EQ(alert.iconImg->GetSprite(), alert.icons[c.index]);
        // The text is set although its line is hidden.
        EXPECT_EQ(alert.titleLabel->Text(), "Title");
    }
    EXPECT_TRUE(alert.canDismiss);
    EXPECT_TRUE(alert.closeButton->ActiveSelf());
    world.Run(0.6);
    alert.Dismiss();
    world.Run(0.6);
    EXPECT_FALSE(alert.modal->IsActive());

    // A plain alert with a title shows the title line again.
    alert.ShowAlert("Oops", "Try again", false);
    EXPECT_TRUE(title.ActiveSelf());
    EXPECT_TRUE(alert.canDismiss);

    // The alert outlives scene loads; a second one (the splash scene again) destroys itself.
    engine::Handle<AlertManager> first(&alert);
    world.World().Scenes().LoadScene(1);
    world.Step();
    UiKit::BuildAlert(world.World().ActiveScene());
    // Gives the second alert time to start, find the first one and be removed.
    world.Step(2);
    EXPECT_TRUE(first);
    EXPECT_EQ(&AlertManager::Instance(), first.Get());
}
