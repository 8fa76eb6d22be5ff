// The analytics starters and facade on the event recorder: the social SDK activates on start and on every
// return from the background but not on pause, the play-analytics SDK starts on the first frame, name-only
// events go to event analytics, and a paying joker ad reports in the order the catalogue gives.
#include "engine/core/GameObject.h"
#include "game/services/AdService.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsSdkInitter.h"
#include "game/services/SocialSdkService.h"
#include "sdk/ads/TestAdOverlay.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/analytics/PlayAnalytics.h"
#include "sdk/config/SdkConfig.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using testing_support::TestWorld;

namespace {

// "service/kind/name" of every recorded line, name when there is one.
std::vector<std::string> Recorded() {
    // Flattens each log line into a path so whole sequences compare as plain strings. Service and
    // kind must be present as strings: a line lacking either makes get throw, which fails the
    // test.
    std::vector<std::string> out;
    for (auto& line : sdk::EventRecorder::Instance().ReadAll()) {
        std::string text = line["service"].get<std::string>() + "/" + line["kind"].get<std::string>();
        if (line.contains("name")) {
            text += "/" + line["name"].get<std::string>();
        }
        // The key's presence, not its content, adds the slash, so an empty value leaves a trailing
        // one. That is why the joker test expects "play_analytics/ad/" and
        // "attribution/ad_revenue/".
        if (line.contains("placement")) {
            text += "/" + line["placement"].get<std::string>();
        }
        out.push_back(text);
    }
    return out;
}

} // namespace

TEST(AnalyticsServices, SocialSdkActivatesOnStartAndOnResumeButNotOnPause) {
    TestWorld world("social");
    engine::GameObject::Create("SocialSdkService").AddComponent<game::SocialSdkService>();
    EXPECT_TRUE(Recorded().empty()) << "initialisation completes later";
    world.Step(2);
    // Comparing the full list also fixes the order: the SDK must finish initialising before the
    // first activation is sent.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"social/initialize", "social/activate_app"}));
    world.World().BroadcastPause(true);
    world.Step();
    EXPECT_EQ(Recorded().size(), 2u) << "pausing sends nothing";
    world.World().BroadcastPause(false);
    world.Step();
    EXPECT_EQ(Recorded(),
              (std::vector<std::string>{"social/initialize", "social/activate_app", "social/activate_app"}));
    // The splash scene entered again (a language change): the new copy activates on creation, and a resume is
    // still reported once.
    auto& second = engine::GameObject::Create("SocialSdkService").AddComponent<game::SocialSdkService>();
    // The static instance moves to the newest component although the test never destroyed the
    // first one.
    EXPECT_EQ(game::SocialSdkService::Instance(), &second);
    world.Step();
    world.World().BroadcastPause(false);
    world.Step();
    // Three lines from before, one activation for the new copy and one for the resume make five. A
    // second initialize, or a resume reported by both copies, would make six.
    EXPECT_EQ(Recorded().size(), 5u);
    game::SocialSdkService::LogEvent("android_button_click");
    auto lines = sdk::EventRecorder::Instance().ReadAll();
    EXPECT_EQ(lines.back()["kind"], "app_event");
    EXPECT_EQ(lines.back()["name"], "android_button_click");
    // An event logged by name alone still writes both keys: a null value and an empty parameters
    // entry.
    EXPECT_TRUE(lines.back()["value"].is_null());
    EXPECT_TRUE(lines.back()["parameters"].empty());
}

TEST(AnalyticsServices, PlayAnalyticsStartsOnTheInitterFirstFrame) {
    TestWorld world("initter");
    engine::GameObject::Create("AnalyticsSdkInitter").AddComponent<game::AnalyticsSdkInitter>();
    EXPECT_FALSE(sdk::PlayAnalytics::Instance().IsInitialized());
    world.Step();
    EXPECT_TRUE(sdk::PlayAnalytics::Instance().IsInitialized());
    // The whole log is compared, so a second initialize or a stray event on that frame would fail
    // here too.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"play_analytics/initialize"}));
}

TEST(AnalyticsServices, APayingJokerAdReportsInCatalogueOrder) {
    TestWorld world("joker");
    sdk::SdkConfig::Instance().Set("adLoadDelaySeconds", 0.0);
    game::AdService* ads = nullptr;
    {
        // The scope holds back the component's creation step until the ad unit below is set; it
        // closes before the first step.
        engine::World::BuildScope scope(world.World());
        ads = &engine::GameObject::Create("AdService").AddComponent<game::AdService>();
        ads->rewardedAndroid = "rewarded-test-unit";
    }
    ASSERT_TRUE(world.StepUntil([&] { return ads->IsRewardedVideoAvailable(); }, 30));
    // Lines written while the ad was loading are counted here and cut off later, so only the show
    // itself is compared.
    size_t before = Recorded().size();
    // The joker button's reward, as the match writes it.
    ads->rewardedAdPlacementName = "%50 Button";
    // The general event goes first and the joker event directly after it, since the catalogue
    // accepts a reward event only in that pair.
    ads->ShowRewardedAd([](bool rewarded) {
        if (rewarded) {
            game::Analytics::LogAdEvent("Rw_watched");
            game::Analytics::LogAdEvent("Rw_watched_joker");
            sdk::PlayAnalytics::Instance().AdEvent(sdk::AdAction::RewardReceived, "RewardedVideo",
                                                   game::Analytics::RewardAdNetwork(), "%50 Button");
        }
    });
    // The overlay does not have to be up when ShowRewardedAd returns. The assertion also guards
    // the Showing() pointer, which is dereferenced below.
    ASSERT_TRUE(world.StepUntil([] { return sdk::TestAdOverlay::Showing() != nullptr; }, 5));
    world.Run(5.5);
    sdk::TestAdOverlay::Showing()->Close();
    world.Step();
    std::vector<std::string> all = Recorded();
    std::vector<std::string> after(all.begin() + static_cast<long>(before), all.end());
    // Impression and revenue come before the callback's three lines, and the ad service's own
    // play-analytics line comes last. Moving a report inside the callback or the service changes
    // this list.
    EXPECT_EQ(after,
              (std::vector<std::string>{"analytics/event/ad_impression", "attribution/ad_revenue/",
                                        "analytics/event/Rw_watched", "analytics/event/Rw_watched_joker",
                                        "play_analytics/ad/%50 Button", "play_analytics/ad/"}));
    auto lines = sdk::EventRecorder::Instance().ReadAll();
    // The checks from here on index from the end of the six lines: size - 6 is ad_impression, size
    // - 3 Rw_watched_joker, size - 2 the callback's ad event, and back() the service's own.
    EXPECT_EQ(lines[lines.size() - 2]["action"], "reward_received");
    EXPECT_EQ(lines[lines.size() - 2]["network"],
              sdk::SdkConfig::Instance().GetString("playAnalyticsAdNetwork"));
    EXPECT_EQ(lines.back()["action"], "show") << "the ad service's own event for the same ad";
    // The two ad events name their network differently: the callback's comes from the config, the
    // service's must equal the second parameter of ad_impression, which is ad_source in the
    // catalogue's order.
    EXPECT_EQ(lines.back()["network"], lines[lines.size() - 6]["parameters"][1]["value"]);
    EXPECT_TRUE(lines[lines.size() - 3]["parameters"].is_null()) << "name-only events carry no parameters";
}
