// The screen of one test ad: a full-screen canvas above every other ("TestAdCanvas", sort order 30000) with a
// "Test ad" title, the network and unit, a test picture, a 5-second countdown with a progress bar and a close
// button ("TestAdCanvas/Close"). It blocks every touch to the game below and survives scene loads while
// shown. The countdown runs on real time, so a frozen game (time scale 0) still finishes its ad. When it
// reaches 0 the reward is reported; closing reports the hide, with or without the reward before it. Headless
// runs build the same objects and run the same countdown; there is just nothing that draws them.
//
// Made and owned by the DesktopAdMediation (its object, destroyed on close). The autoplay of the game reads
// Showing(), waits for RewardGiven() or not, and calls Close(), the same path as a tap on the close button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "sdk/ads/AdInfo.h"

#include <string>

namespace engine {
class Label;
class UiImage;
} // namespace engine

namespace sdk {

class DesktopAdMediation;

class TestAdOverlay final : public engine::Component {
public:
    static constexpr double AD_SECONDS = 5.0;
    static constexpr int SORT_ORDER = 30000;
    static constexpr const char* CANVAS_NAME = "TestAdCanvas";

    // Builds the overlay for a shown ad; its events go to `network`.
    static TestAdOverlay& Open(DesktopAdMediation& network, std::string adUnitId, AdInfo info);
    // The ad on screen in the current world, or null.
    static TestAdOverlay* Showing();

    double SecondsLeft() const;
    bool RewardGiven() const { return rewarded; }
    const AdInfo& Info() const { return info; }
    // Ends the ad now, as the close button does: the hide event follows (after the reward if it was earned).
    void Close();

    void OnStart() override;
    void OnUpdate() override;
    // The countdown runs while the ad is open.
    void DemandFrames(engine::FrameDemand& demand) const override {
        if (!closed) {
            demand.Now("the test ad's countdown");
        }
    }
    void OnDestroy() override;

private:
    void Build();
    void Refresh();

    DesktopAdMediation* network = nullptr; // the world's service: it outlives every object of the world
    std::string adUnitId;
    AdInfo info;
    double elapsed = 0.0;
    bool displayed = false;
    bool rewarded = false;
    bool closed = false;
    engine::Handle<engine::Label> countdown;
    engine::Handle<engine::UiImage> fill;
};

} // namespace sdk
