// The mediation SDK's two implementations: the desktop test-ad network (start-up and events after the call,
// the load delay on real time, the fill rate, one ad per load, the order of an ad's events, the consent
// answers) and the null one (never an ad); and the command-line overrides of the ad settings.
#include "sdk/ads/AdMediation.h"

#include "engine/core/AppOptions.h"
#include "sdk/ads/TestAdOverlay.h"
#include "sdk/config/SdkConfig.h"
#include "sdk/core/SdkServices.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using sdk::AdMediation;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// The one ad unit the tests start the SDK with.
constexpr const char* UNIT = "unit-a";

// "event" for each event of the SDK, in order.
struct EventTrace {
    std::vector<std::string> events;
    // The listeners capture this, so a trace must not be copied or moved and has to exist for as
    // long as events can fire. Create it before InitializeSdk to catch "initialized" as well.
    explicit EventTrace(AdMediation& ads) {
        ads.SdkInitialized.AddListener([this] { events.push_back("initialized"); });
        ads.RewardedAdDisplayed.AddListener(
            [this](const std::string&, const sdk::AdInfo&) { events.push_back("displayed"); });
        ads.RewardedAdRevenuePaid.AddListener(
            [this](const std::string&, const sdk::AdInfo&) { events.push_back("revenue"); });
        ads.RewardedAdReceivedReward.AddListener([this](const std::string&, const std::string&, int,
                                                        const sdk::AdInfo&) { events.push_back("reward"); });
        ads.RewardedAdHidden.AddListener(
            [this](const std::string&, const sdk::AdInfo&) { events.push_back("hidden"); });
    }
};

} // namespace

TEST(AdMediation, TestNetworkLoadsAfterItsDelayAndShowsEachAdOnce) {
    TestWorld world("ads-desktop");
    sdk::SdkConfig::Instance().Set("adLoadDelaySeconds", 0.5);
    AdMediation& ads = AdMediation::Instance();
    EventTrace trace(ads);
    ads.InitializeSdk({UNIT});
    ads.LoadRewardedAd(UNIT); // before the start-up completed: ignored, as on a phone
    EXPECT_TRUE(trace.events.empty()) << "start-up completes after the call";
    world.Step();
    EXPECT_EQ(trace.events, std::vector<std::string>{"initialized"});
    EXPECT_FALSE(ads.IsRewardedAdReady(UNIT));
    ads.LoadRewardedAd(UNIT);
    // The delay is 0.5 s: after 0.4 s the ad is still loading, and another 0.15 s brings the total
    // to 0.55 s, just past it.
    world.Run(0.4);
    EXPECT_FALSE(ads.IsRewardedAdReady(UNIT)) << "still loading";
    world.Run(0.15);
    EXPECT_TRUE(ads.IsRewardedAdReady(UNIT));
    EXPECT_FALSE(ads.IsRewardedAdReady("other-unit")) << "a unit the SDK was not started with";

    ads.ShowRewardedAd(UNIT, "", "");
    EXPECT_FALSE(ads.IsRewardedAdReady(UNIT)) << "the ad is used up";
    ASSERT_NE(sdk::TestAdOverlay::Showing(), nullptr);
    // The one event is still "initialized". The ad is used up inside the call, but its own events
    // come on later frames.
    EXPECT_EQ(trace.events.size(), 1u) << "nothing inside the show call";
    world.Step();
    world.Run(sdk::TestAdOverlay::AD_SECONDS);
    EXPECT_TRUE(sdk::TestAdOverlay::Showing()->RewardGiven());
    // Closing after the reward was given completes the sequence. No frame runs between this call
    // and the checks, so both "hidden" and the removal of the overlay happen inside Close().
    sdk::TestAdOverlay::Showing()->Close();
    EXPECT_EQ(sdk::TestAdOverlay::Showing(), nullptr);
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"initialized", "displayed", "revenue", "reward", "hidden"}));
}

// The desktop network decides for each load whether it brings an ad. At a rate of 0.5 about 100 of
// 200 loads should fill, and the 70 to 130 range leaves room for chance; rates 0 and 1 have to be
// exact.
TEST(AdMediation, FillRateDecidesHowManyLoadsBringAnAd) {
    struct Case {
        double fill;
        int low, high; // filled out of 200
    };
    for (Case c : {Case{0.0, 0, 0}, Case{0.5, 70, 130}, Case{1.0, 200, 200}}) {
        SCOPED_TRACE(c.fill);
        TestWorld world("ads-fill");
        // With no delay a load finishes inside the call, which is why the loop can ask for
        // readiness right after it.
        sdk::SdkConfig::Instance().Set("adLoadDelaySeconds", 0.0);
        sdk::SdkConfig::Instance().Set("adFillRate", c.fill);
        AdMediation& ads = AdMediation::Instance();
        ads.InitializeSdk({UNIT});
        // Loads made before the start-up completes are ignored, so this frame has to pass before
        // the loop.
        world.Step();
        int filled = 0;
        LogCapture log;
        for (int i = 0; i < 200; ++i) {
            ads.LoadRewardedAd(UNIT);
            if (ads.IsRewardedAdReady(UNIT)) {
                ++filled;
                // The ad is used up before the next load. Left in place, it would still be ready
                // after an unfilled load and be counted twice. The step then lets the closed ad's
                // outstanding events go out before the next round.
                ads.ShowRewardedAd(UNIT, "", "");
                sdk::TestAdOverlay::Showing()->Close();
                world.Step();
            }
        }
        EXPECT_GE(filled, c.low);
        EXPECT_LE(filled, c.high);
        // Only the zero rate is really tested here: 200 misses in a row may log one line at most.
        // For the other rates 200 is just the number of loads.
        EXPECT_LE(log.Count("no fill"), c.fill == 0.0 ? 1 : 200) << "a run of unfilled loads logs once";
    }
}

TEST(AdMediation, NullNetworkNeverHasAnAd) {
    TestWorld world("ads-null");
    // The backend is set before the first AdMediation::Instance() of this world, so that the null
    // network is the one created.
    sdk::SdkServices::Current().Config().Set("sdkBackends", {{"ads", "null"}});
    AdMediation& ads = AdMediation::Instance();
    EventTrace trace(ads);
    ads.InitializeSdk({UNIT});
    ads.LoadRewardedAd(UNIT);
    world.Step(10);
    EXPECT_FALSE(ads.IsRewardedAdReady(UNIT));
    ads.ShowRewardedAd(UNIT, "", "");
    world.Step();
    // Not even "initialized" arrives, so nothing may depend on that event when ads are null.
    EXPECT_TRUE(trace.events.empty());
    EXPECT_EQ(sdk::TestAdOverlay::Showing(), nullptr);
    std::optional<std::string> answer;
    // A separate flag is needed because an empty answer could mean either "not called yet" or
    // "called without an error".
    bool answered = false;
    ads.ShowCmpForExistingUser([&](std::optional<std::string> error) {
        answered = true;
        answer = error;
    });
    EXPECT_FALSE(answered);
    // The consent answer comes on the next frame, never inside the call, and carries an error.
    world.Step();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(answer.has_value()) << "no consent flow without an ad SDK";
}

TEST(AdMediation, ConsentGeographyComesFromTheSettings) {
    TestWorld world("ads-consent");
    auto& config = sdk::SdkConfig::Instance();
    EXPECT_EQ(AdMediation::Instance().UserGeography(), sdk::ConsentFlowUserGeography::Other);
    // The second query sees the new value in the same world, so the geography can change after the
    // first one.
    config.Set("adConsentGeography", "gdpr");
    EXPECT_EQ(AdMediation::Instance().UserGeography(), sdk::ConsentFlowUserGeography::Gdpr);
}

TEST(AdMediation, CommandLineOverridesTheAdSettings) {
    struct Case {
        const char* fill;
        const char* delay;
        double expectedFill, expectedDelay;
        int warnings;
    };
    // Each row gives both options. A rejected one adds one warning, so the two bad rows expect 2,
    // and both settings then read 1.0.
    const Case cases[] = {
        {"0.25", "3", 0.25, 3.0, 0},
        {"1.5", "-1", 1.0, 1.0, 2},  // out of range: the built-in values stay
        {"half", "2s", 1.0, 1.0, 2}, // not numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        // A new world for each row keeps the 0.25 and 3 accepted in the first from showing up as
        // the values of the next.
        TestWorld world("ads-options");
        engine::AppOptions options;
        options.extra["ads-fill"] = c.fill;
        options.extra["ads-delay"] = c.delay;
        LogCapture log;
        // The options are read in this call, so the log capture has to be in place before it.
        sdk::SdkConfig::Instance().Configure(&options);
        EXPECT_DOUBLE_EQ(sdk::SdkConfig::Instance().GetNumber("adFillRate"), c.expectedFill);
        EXPECT_DOUBLE_EQ(sdk::SdkConfig::Instance().GetNumber("adLoadDelaySeconds"), c.expectedDelay);
        EXPECT_EQ(log.Count("Failed to read option '--ads-"), c.warnings);
    }
}

TEST(AdMediation, ANetworkReplacedBeforeItsStartUpCameBackIsLeftAlone) {
    TestWorld world("ads-replaced");
    // No frame runs between this call and the replacement, which keeps the start-up pending. No
    // reference to the first network is kept either, since Install destroys it.
    AdMediation::Instance().InitializeSdk({UNIT});
    // The start-up is on its way when a test puts its own network in place (the old one is destroyed).
    AdMediation& replacement =
        sdk::SdkServices::Current().Install<AdMediation>(AdMediation::Create(sdk::SdkBackend::Null));
    // Start-up normally completes within one frame, so two steps are enough for the posted call to
    // come due.
    world.Step(2); // under ASan: the posted start-up must not touch the destroyed network
    EXPECT_FALSE(replacement.IsRewardedAdReady(UNIT));
}
