// The rewarded-ad service over the desktop test-ad network: the callback contract of every caller (a table of
// ways an ad can go), the 60-frame load poll, a second ad replacing the callback, the revenue path to
// analytics and attribution, attribution only after the ad SDK, and no ad at all where ads are switched off.
#include "game/services/AdService.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameScene.h"
#include "game/services/AttributionManager.h"
#include "game/ui/AudioManager.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/DesktopAdMediation.h"
#include "sdk/ads/TestAdOverlay.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/config/SdkConfig.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using game::AdService;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

constexpr const char* UNIT = "rewarded-test-unit";

// Each listener and callback writes into the one trace, so a test compares the order of reports
// across all of them and not just whether each one came.
class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::SdkConfig::Instance().Configure(nullptr);
        sdk::SdkConfig::Instance().Set("adLoadDelaySeconds", 0.0);
        sdk::SdkConfig::Instance().Set("adFillRate", 1.0);
    }

    // Returns before the world has stepped, so the ad SDK is not initialised yet and no ad is
    // loaded. The world owns the component; the reference is good only until its object is
    // destroyed.
    AdService& MakeService() {
        // Fields are set before OnCreate, as the scene builder does.
        engine::World::BuildScope scope(world.World());
        auto& made = engine::GameObject::Create("AdService").AddComponent<AdService>();
        made.rewardedAndroid = UNIT;
        made.testDeviceIds = {"4d8c2f1e-7a3b-4c6d-9e0f-1a2b3c4d5e6f"};
        made.IsAdOpenEvent.AddListener(
            [this](bool open) { trace.push_back(open ? "open:true" : "open:false"); });
        made.OnRewardedAdFinish = [this] { trace.push_back("finish"); };
        return made;
    }
    // The service with an ad loaded.
    AdService& ReadyService() {
        AdService& made = MakeService();
        // Asks the network and not the service, because the service's own availability check can
        // start a load and would disturb what is being waited for.
        EXPECT_TRUE(world.StepUntil([&] { return Network().IsRewardedAdReady(UNIT); }, 30));
        return made;
    }
    std::function<void(bool)> Recorder(const std::string& name) {
        // The name is captured by value because the service keeps the callback long after this
        // call returns. A recorder named "first" leaves "first:true" or "first:false" in the
        // trace.
        return [this, name](bool rewarded) { trace.push_back(name + ":" + (rewarded ? "true" : "false")); };
    }
    static sdk::DesktopAdMediation& Network() {
        // The cast is unchecked, so this may be used only while the desktop network is the active
        // one. The test that switches ads off stays away from it.
        return static_cast<sdk::DesktopAdMediation&>(sdk::AdMediation::Instance());
    }
    static sdk::TestAdOverlay* Overlay() { return sdk::TestAdOverlay::Showing(); }
    // Runs the ad on screen for `seconds` of its countdown.
    void Watch(double seconds) {
        // The seconds count from the moment the overlay is up, not from the request, so the frames
        // spent opening it don't eat into the countdown.
        ASSERT_TRUE(world.StepUntil([] { return Overlay() != nullptr; }, 5));
        world.Run(seconds);
    }
    static std::vector<nlohmann::ordered_json> Lines(const std::string& service, const std::string& kind) {
        std::vector<nlohmann::ordered_json> found;
        for (auto& line : sdk::EventRecorder::Instance().ReadAll()) {
            if (line["service"] == service && line["kind"] == kind) {
                found.push_back(line);
            }
        }
        return found;
    }

    TestWorld world{"ads"};
    std::vector<std::string> trace;
};

} // namespace

// Every row gets a new service in the same world, plays one ad its own way, and compares the whole
// trace. The service and a leftover overlay are removed at the end of the row, so the next one
// starts from nothing.
TEST_F(AdServiceTest, CallbackContract) {
    enum class End { Tap, Close, StayOpen };
    struct Case {
        const char* name;
        double fill;
        double watchSeconds;
        End end;
        std::vector<std::string> expected;
        // An impression is counted when the ad closes, not when it shows or pays out: the row
        // still on screen after its reward expects 0.
        uint32_t impressions;
    };
    // The reward falls between the 4.9 and 5.2 second rows. An early close reports open:false,
    // finish, then ad:false. A reward reports open:false and ad:true while the ad is still up, and
    // the later close adds a second open:false and the finish.
    const Case cases[] = {
        {"no ad loaded", 0.0, 7.0, End::StayOpen, {}, 0},
        {"closed early by the close button",
         1.0,
         2.0,
         End::Tap,
         {"open:true", "open:false", "finish", "ad:false"},
         1},
        {"closed early through the overlay",
         1.0,
         4.9,
         End::Close,
         {"open:true", "open:false", "finish", "ad:false"},
         1},
        {"rewarded, still on screen", 1.0, 5.2, End::StayOpen, {"open:true", "open:false", "ad:true"}, 0},
        {"reward then close",
         1.0,
         6.0,
         End::Tap,
         {"open:true", "open:false", "ad:true", "open:false", "finish"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the service is made, so that its first load already follows the row's fill
        // rate.
        sdk::SdkConfig::Instance().Set("adFillRate", c.fill);
        trace.clear();
        AdService& ads = MakeService();
        world.Step(3); // initialised, first load resolved
        if (c.fill > 0.0) {
            ASSERT_TRUE(world.StepUntil([&] { return ads.IsRewardedVideoAvailable(); }, 10));
        }
        // Taken just before the request, so the no-ad row can show that the request itself,
        // finding nothing to play, started another load.
        int loadsBefore = Network().LoadsStarted();
        ads.ShowRewardedAd(Recorder("ad"));
        EXPECT_TRUE(trace.empty()) << "nothing is reported inside the call";
        if (c.fill == 0.0) {
            EXPECT_EQ(Overlay(), nullptr);
            EXPECT_GT(Network().LoadsStarted(), loadsBefore) << "the availability check asked for a load";
            // Lets the same kind of time pass as a real ad would take, to show that no late report
            // arrives when nothing was shown.
            world.Run(c.watchSeconds);
        } else {
            ASSERT_TRUE(world.StepUntil([] { return Overlay() != nullptr; }, 5));
            world.Step();
            EXPECT_TRUE(ads.IsAdOpened);
            world.Run(c.watchSeconds);
            if (c.end == End::Tap) {
                EXPECT_TRUE(engine::EventSystem::Current().TapPath("TestAdCanvas/Close"));
            } else if (c.end == End::Close) {
                Overlay()->Close();
            }
            world.Step(2);
        }
        EXPECT_EQ(trace, c.expected);
        // Holds for the StayOpen row too: the reward has already reported open:false although the
        // overlay is still showing.
        EXPECT_FALSE(ads.IsAdOpened);
        EXPECT_EQ(ads.RewardedAdImpressions(), c.impressions);
        EXPECT_EQ(Overlay() != nullptr, c.fill > 0.0 && c.end == End::StayOpen);
        // The service must be gone before the next row makes its own, since a second one destroys
        // itself while the first lives. The step lets the destruction finish.
        engine::Object::Destroy(&ads.Owner());
        world.Step();
        if (Overlay() != nullptr) {
            Overlay()->Close(); // the ad left on screen, with no one listening any more
        }
        world.Step();
    }
}

// The first ad closes after 1 second and reports false, the second runs 5.5 seconds and reports
// true. "first" must appear once in the trace, although the second ad goes through the same
// service.
TEST_F(AdServiceTest, ASecondAdReplacesTheCallbackAndTheOldOneIsNotCalledAgain) {
    AdService& ads = ReadyService();
    ads.ShowRewardedAd(Recorder("first"));
    Watch(1.0);
    Overlay()->Close();
    world.Step();
    ASSERT_TRUE(world.StepUntil([&] { return ads.IsRewardedVideoAvailable(); }, 120));
    ads.ShowRewardedAd(Recorder("second"), "You Win Button");
    Watch(5.5);
    Overlay()->Close();
    world.Step(2);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"open:true", "open:false", "finish", "first:false", "open:true",
                                        "open:false", "second:true", "open:false", "finish"}));
    EXPECT_EQ(ads.RewardedAdImpressions(), 2u);
    EXPECT_TRUE(ads.rewardCallback) << "the callback stays set after use";
}

TEST_F(AdServiceTest, PollAsksForAnAdOnEverySixtiethFrame) {
    sdk::SdkConfig::Instance().Set("adFillRate", 0.0);
    sdk::SdkConfig::Instance().Set("adLoadDelaySeconds", 0.01); // each load ends, unfilled, by the next frame
    AdService& ads = MakeService();
    ads.SetEnabled(false); // the poll is driven by hand below
    world.Step(3);
    struct Case {
        unsigned long long frame;
        int newLoads;
    };
    // Only multiples of 60 ask for an ad: 60 and 120 start one load each, while their neighbours
    // 59, 61 and 119 start none.
    for (Case c : {Case{59, 0}, Case{60, 1}, Case{61, 0}, Case{119, 0}, Case{120, 1}}) {
        SCOPED_TRACE(c.frame);
        // The counter runs on across rows, so each row measures its own difference.
        int before = Network().LoadsStarted();
        ads.PollForAd(c.frame);
        EXPECT_EQ(Network().LoadsStarted() - before, c.newLoads);
        world.Step(); // the unfilled load ends, so the next request starts a new one
    }
    // Driven by the engine's frame counter when enabled: one request per 60 frames.
    ads.SetEnabled(true);
    int before = Network().LoadsStarted();
    // Any 180 frames in a row hold exactly three multiples of 60, so the starting frame doesn't
    // matter: frames 11 to 190 hold 60, 120 and 180.
    world.Step(180);
    EXPECT_EQ(Network().LoadsStarted() - before, 3);
}

TEST_F(AdServiceTest, RevenueGoesToAnalyticsAndAttributionInDollars) {
    LogCapture log;
    AdService& ads = ReadyService();
    std::set<double> revenues;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(world.StepUntil([&] { return ads.IsRewardedVideoAvailable(); }, 120));
        ads.ShowRewardedAd(Recorder("ad"));
        // Half a second is too short for the reward, so this also shows that revenue is recorded
        // for ads closed early.
        Watch(0.5);
        Overlay()->Close();
        world.Step();
    }
    auto impressions = Lines("analytics", "event");
    auto records = Lines("attribution", "ad_revenue");
    ASSERT_EQ(impressions.size(), 4u);
    ASSERT_EQ(records.size(), 4u);
    // Parameters are checked by position as well as by name, and the loop below reads them by
    // these indices: 1 is the source, 2 the unit, 4 the value.
    const char* order[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
    for (size_t i = 0; i < 4; ++i) {
        const auto& event = impressions[i];
        EXPECT_EQ(event["name"], "ad_impression");
        ASSERT_EQ(event["parameters"].size(), 6u);
        for (size_t p = 0; p < 6; ++p) {
            EXPECT_EQ(event["parameters"][p]["name"], order[p]);
        }
        EXPECT_EQ(event["parameters"][0]["value"], sdk::SdkConfig::Instance().GetString("adPlatformName"));
        EXPECT_EQ(event["parameters"][2]["value"], UNIT);
        EXPECT_EQ(event["parameters"][3]["value"], "REWARDED");
        // The value has to travel as a JSON floating-point number; a string such as "0.01" would
        // fail here.
        ASSERT_TRUE(event["parameters"][4]["value"].is_number_float());
        double value = event["parameters"][4]["value"].get<double>();
        EXPECT_EQ(event["parameters"][5]["value"], "USD");
        EXPECT_GE(value, 0.002);
        EXPECT_LE(value, 0.03);
        revenues.insert(value);
        // Exact equality is meant: both services must receive the same unrounded amount.
        EXPECT_EQ(records[i]["revenue"].get<double>(), value);
        EXPECT_EQ(records[i]["currency"], "USD");
        EXPECT_EQ(records[i]["network"], event["parameters"][1]["value"]);
        EXPECT_EQ(records[i]["unit"], UNIT);
        EXPECT_EQ(records[i]["source"], sdk::SdkConfig::Instance().GetString("attributionAdRevenueSource"));
    }
    EXPECT_GT(revenues.size(), 1u) << "test revenue varies from ad to ad";
    EXPECT_EQ(log.Count("Adrev: "), 4);
    EXPECT_TRUE(log.Contains(" - " + std::string(UNIT) + " - ")) << "revenue, network, unit and placement";
}

TEST_F(AdServiceTest, AttributionStartsOnlyOnceTheAdSdkIsReady) {
    LogCapture log;
    MakeService();
    // Checked before the world steps, so merely creating the service must not start attribution.
    // The two steps that follow are enough for the SDK to report ready and for exactly one start.
    EXPECT_TRUE(Lines("attribution", "start").empty());
    world.Step(2);
    EXPECT_TRUE(log.Contains("Ad SDK initialized."));
    auto starts = Lines("attribution", "start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["appToken"], sdk::SdkConfig::Instance().GetString("attributionAndroidToken"));
    EXPECT_EQ(starts[0]["environment"], "production");
}

TEST_F(AdServiceTest, WithAdsSwitchedOffNothingIsShownAndAttributionNeverStarts) {
    // Has to be set before MakeService, so the service never comes up against the desktop network.
    sdk::SdkConfig::Instance().Set("sdkBackends", {{"ads", "null"}});
    AdService& ads = MakeService();
    // Long enough to pass two of the 60-frame polls, so polling is shown to have no effect here
    // either.
    world.Step(120);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedAd(Recorder("ad"));
    world.Step(10);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(Lines("attribution", "start").empty());
}

TEST_F(AdServiceTest, ASecondServiceDestroysItself) {
    AdService& first = MakeService();
    // A handle turns empty once its object is destroyed, which lets the test ask about the copy
    // after the step; a plain pointer would dangle.
    engine::Handle<engine::GameObject> second(
        &engine::GameObject::Create("Copy").AddComponent<AdService>().Owner());
    world.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AdService::Instance(), &first);
}

TEST_F(AdServiceTest, MusicStopsForTheAdAndStartsOnCloseInEveryScene) {
    // Empty scenes stand in for the real ones. Their order must follow the GameScene values,
    // because LoadScene below goes by index.
    std::vector<engine::SceneDefinition> scenes;
    for (const char* name : {"Splash", "Home", "Game", "Shop", "ChestRoom", "Map"}) {
        scenes.push_back({name, [](engine::Scene&) {}, nullptr});
    }
    world.World().Scenes().SetBuildList(scenes);
    game::AudioManager* audio = nullptr;
    {
        engine::World::BuildScope scope(world.World());
        engine::GameObject& object = engine::GameObject::Create("AudioManager");
        audio = &object.AddComponent<game::AudioManager>();
        audio->audioSource = &object.CreateChild("Effects").AddComponent<engine::AudioSource>();
        auto& music = object.CreateChild("Music").AddComponent<engine::AudioSource>();
        music.SetClip(engine::AudioSystem::Current().LoadMusic(game::AudioManager::MUSIC_TRACK));
        music.SetLoop(true);
        audio->musicSource = &music;
    }
    AdService& ads = ReadyService();
    engine::AudioSource& music = *audio->musicSource;
    for (game::GameScene scene : {game::GameScene::Home, game::GameScene::Game, game::GameScene::Shop,
                                  game::GameScene::ChestRoom, game::GameScene::Map}) {
        SCOPED_TRACE(static_cast<int>(scene));
        world.World().Scenes().LoadScene(static_cast<int>(scene));
        world.Step();
        // Started by hand after each load, so that the silence checked during the ad can only come
        // from the ad.
        music.Play();
        ASSERT_TRUE(world.StepUntil([&] { return ads.IsRewardedVideoAvailable(); }, 120));
        bool playingAtCallback = false;
        // Reads the music's state inside the callback, because a check after the step could not
        // tell whether the music or the report came first.
        ads.ShowRewardedAd([&](bool) { playingAtCallback = music.IsPlaying(); });
        // One second ends before the reward, so the callback runs on the close and reports false.
        Watch(1.0);
        EXPECT_FALSE(music.IsPlaying()) << "stopped while the ad is on screen";
        Overlay()->Close();
        world.Step();
        EXPECT_TRUE(music.IsPlaying());
        EXPECT_TRUE(playingAtCallback) << "the false report comes after the music restarted";
    }
    // In a match the scene had stopped the music; a rewarded ad's close starts it all the same.
    world.World().Scenes().LoadScene(static_cast<int>(game::GameScene::Game));
    world.Step();
    // With the music already off, the final check can pass only if the close itself starts it. The
    // 5.5 seconds take this ad past its reward, unlike those in the loop.
    music.Stop();
    ASSERT_TRUE(world.StepUntil([&] { return ads.IsRewardedVideoAvailable(); }, 120));
    ads.ShowRewardedAd([](bool) {});
    Watch(5.5);
    Overlay()->Close();
    world.Step();
    EXPECT_TRUE(music.IsPlaying());
}
