/*
 * Runs one test ad on a canvas of its own, from opening to closing. Open creates the component,
 * hands it the network and the ad's data and builds the widgets; OnStart reports the display,
 * OnUpdate counts the time and reports the reward, and Close removes the object and reports the
 * end. The flags displayed, rewarded and closed limit each report to one per ad, and Close makes
 * up a missing display report so that the order holds.
 */
#include "sdk/ads/TestAdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "sdk/ads/DesktopAdMediation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sdk {
namespace {

// Shared by the whole process and not tied to a network, so Showing() needs no instance to find
// the open ad.
engine::Handle<TestAdOverlay> showing;
constexpr float BAR_WIDTH = 880.0f;
constexpr float BAR_HEIGHT = 44.0f;

// The bars of a television test card: what a person expects a stand-in video to look like.
constexpr glm::vec4 BARS[] = {{0.92f, 0.92f, 0.92f, 1}, {0.92f, 0.86f, 0.16f, 1}, {0.16f, 0.82f, 0.86f, 1},
                              {0.18f, 0.78f, 0.22f, 1}, {0.86f, 0.22f, 0.78f, 1}, {0.86f, 0.18f, 0.16f, 1},
                              {0.16f, 0.22f, 0.86f, 1}};

} // namespace

TestAdOverlay& TestAdOverlay::Open(DesktopAdMediation& network, std::string adUnitId, AdInfo info) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(CANVAS_NAME, SORT_ORDER);
    canvas.SetScaleMode(engine::CanvasScaleMode::Expand);
    // The ad has to carry on to its reward and closing even if the game changes scenes under it.
    canvas.Owner().SurviveSceneLoads();
    auto& overlay = canvas.Owner().AddComponent<TestAdOverlay>();
    // The component is added without arguments, so its fields are filled here: Build reads the ad
    // info for the source line, and OnStart and Close need the network.
    overlay.network = &network;
    overlay.adUnitId = std::move(adUnitId);
    overlay.info = std::move(info);
    overlay.Build();
    showing = &overlay;
    return overlay;
}

TestAdOverlay* TestAdOverlay::Showing() {
    return showing.Get();
}

double TestAdOverlay::SecondsLeft() const {
    return std::max(0.0, AD_SECONDS - elapsed);
}

void TestAdOverlay::Build() {
    engine::GameObject& root = Owner();
    // A backdrop over the whole screen that takes every touch, so nothing below reacts while the ad runs.
    engine::UiImage& backdrop =
        engine::UiFactory::CreateImage(root, "Backdrop", nullptr, {1080, 1920}, {0.05f, 0.06f, 0.1f, 1.0f});
    backdrop.GetRectTransform().Stretch();
    backdrop.SetRaycastTarget(true);

    engine::Label& title = engine::UiFactory::CreateLabel(root, "Title", "Test ad", 120, {900, 170});
    title.SetFont(engine::Font::Named("display"));
    title.GetRectTransform().Place({0.5f, 0.83f}, {900, 170});
    engine::Label& source = engine::UiFactory::CreateLabel(
        root, "Source", info.NetworkName + "  |  " + info.AdUnitIdentifier, 44, {1000, 70});
    source.SetColor({0.7f, 0.74f, 0.82f, 1.0f});
    source.GetRectTransform().Place({0.5f, 0.765f}, {1000, 70});

    // The stand-in video: test-card bars.
    engine::RectTransform& video = engine::UiFactory::CreateElement(root, "Video", {960, 540});
    video.Place({0.5f, 0.55f}, {960, 540});
    constexpr int bars = static_cast<int>(std::size(BARS));
    for (int i = 0; i < bars; ++i) {
        // Seven bars share 960, about 137.14 each, so the last starts near 822.86 and ends at the
        // right edge.
        float width = 960.0f / bars;
        engine::UiImage& bar = engine::UiFactory::CreateImage(video.Owner(), "Bar" + std::to_string(i),
                                                              nullptr, {width, 540}, BARS[i]);
        bar.GetRectTransform().Place({0.0f, 0.5f}, {width, 540}, {width * static_cast<float>(i), 0});
    }
    engine::Label& caption =
        engine::UiFactory::CreateLabel(video.Owner(), "Caption", "REWARDED VIDEO", 64, {900, 110});
    caption.SetFont(engine::Font::Named("display"));
    caption.SetColor({0.05f, 0.06f, 0.1f, 1.0f});

    engine::Label& secondsLabel = engine::UiFactory::CreateLabel(root, "Countdown", "", 72, {1000, 110});
    secondsLabel.GetRectTransform().Place({0.5f, 0.33f}, {1000, 110});
    countdown = &secondsLabel;

    engine::UiImage& track = engine::UiFactory::CreateImage(
        root, "Progress", engine::UiSprites::Load("Sprites/ui/progress_back"), {900, 64});
    track.GetRectTransform().Place({0.5f, 0.27f}, {900, 64});
    // A sliced fill that grows from the left, so its rounded ends keep their shape at every length.
    engine::UiImage& bar = engine::UiFactory::CreateImage(
        track.Owner(), "Fill", engine::UiSprites::Load("Sprites/ui/progress_fill"), {BAR_WIDTH, BAR_HEIGHT});
    // Starts at width 0 and is anchored on the left, so only the width has to change later. The
    // inset of 10 centres the full 880 in the 900 track.
    bar.GetRectTransform().Place({0.0f, 0.5f}, {0, BAR_HEIGHT}, {10, 0});
    fill = &bar;

    engine::Button& close = engine::UiFactory::CreateButton(
        root, "Close", engine::UiSprites::Load("Sprites/ui/round_close"), {150, 150});
    close.Owner().GetComponent<engine::RectTransform>()->Place({1.0f, 1.0f}, {150, 150}, {-110, -110});
    // The click listener holds a handle and not a bare pointer, so a click that arrives after the
    // overlay is gone does nothing.
    engine::Handle<TestAdOverlay> self(this);
    close.AddClickListener([self] {
        if (self) {
            self->Close();
        }
    });
    // Fills in the countdown text and the bar now, as the label was created empty and the first
    // update is still to come.
    Refresh();
}

void TestAdOverlay::Refresh() {
    if (auto* bar = fill.Get()) {
        // Capped at the full width, since the time goes on counting after the reward; halfway
        // through the ad the bar is 440 wide.
        float width = BAR_WIDTH * static_cast<float>(std::min(1.0, elapsed / AD_SECONDS));
        bar->GetRectTransform().SetSizeDelta({width, BAR_HEIGHT});
        // The limit of 44 is 5 % of 880, so the bar stays hidden for the first twentieth of the
        // countdown.
        bar->SetEnabled(width >= BAR_HEIGHT); // shorter than its rounded ends, it would not look like a bar
    }
    if (auto* text = countdown.Get()) {
        // Rounding up shows 3 with 2.1 seconds left and never shows 0 while the reward is still to
        // be earned.
        text->SetText(rewarded ? "Reward earned - close the ad"
                               : "Reward in " + std::to_string(static_cast<int>(std::ceil(SecondsLeft()))));
    }
}

void TestAdOverlay::OnStart() {
    // Close may have come first and already reported the display, in which case nothing is left to
    // do here.
    if (!displayed && !closed) {
        displayed = true;
        network->OverlayDisplayed(adUnitId, info);
    }
}

void TestAdOverlay::OnUpdate() {
    if (closed) {
        return;
    }
    // Unscaled time keeps the countdown going while the game's own time is slowed or paused.
    elapsed += engine::Time::UnscaledDeltaTime();
    // Checked before Refresh, so that the text changes to the earned message in the same frame as
    // the report.
    if (!rewarded && elapsed >= AD_SECONDS) {
        rewarded = true;
        network->OverlayCountdownDone(adUnitId, info);
    }
    Refresh();
}

void TestAdOverlay::Close() {
    if (closed) {
        return;
    }
    if (!displayed) {
        // Closed in the frame it opened: it was still on screen, so the display comes first.
        displayed = true;
        network->OverlayDisplayed(adUnitId, info);
    }
    // Set before the object is destroyed and the network told, so that a second Close, even one
    // made from a listener of the hidden event, returns at once.
    closed = true;
    if (showing.Get() == this) {
        showing.Reset();
    }
    // The ad unit and info are still read after this call, so it relies on Destroy removing the
    // object later and not on the spot.
    engine::Object::Destroy(&Owner());
    network->OverlayClosed(adUnitId, info);
}

void TestAdOverlay::OnDestroy() {
    // Covers an overlay destroyed without Close, where no hidden event is sent. Comparing with
    // this leaves the handle alone if it already points to a newer overlay.
    if (showing.Get() == this) {
        showing.Reset();
    }
}

} // namespace sdk
