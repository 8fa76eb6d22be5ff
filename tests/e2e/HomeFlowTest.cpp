// The home scene in whole runs, headless: what a fresh installation shows, the level-up celebration and the
// rating prompt once each (also across a restart), the rating's outcomes with the store review's stand-in,
// the settings panel's switches and privacy link, the name taken into the match, the push topics, and an
// autoplayed run from a fresh data folder through Home into a match and back.
#include "engine/audio/AudioSource.h"
#include "engine/core/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameScene.h"
#include "game/core/SceneMaster.h"
#include "game/match/MatchStory.h"
#include "game/scenes/GameBoot.h"
#include "game/services/PushNotifications.h"
#include "game/ui/AudioManager.h"
#include "game/ui/CreditsPager.h"
#include "game/ui/SettingsController.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/config/SdkConfig.h"
#include "sdk/push/PushMessaging.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::LocalHttpServer;
using testing_support::LogCapture;
using testing_support::TestWorld;
using Route = LocalHttpServer::Route;

namespace {

// Scene indexes are plain ints wherever the engine reports them, so the enum values are converted
// once here for the comparisons below.
constexpr int HOME = static_cast<int>(game::GameScene::Home);
constexpr int GAME = static_cast<int>(game::GameScene::Game);

// One run of the game over a named data folder. Construction, Boot and the later steps are
// separate so that a test can write settings in between. A second run with restart set and the
// same name continues from what the first stored, which is why tests end the first run's block
// before making it.
class HomeRun {
public:
    // Only parses the options; nothing of the game runs until Boot. A parse error is an EXPECT
    // because gtest's ASSERT macros return from the function and cannot be used in a constructor.
    HomeRun(const std::string& name, LocalHttpServer& server, bool restart = false,
            std::vector<std::string> extra = {})
        : world(name, restart) {
        std::vector<std::string> args{"--headless", "--cloud", server.Url("/cloud")};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        options = engine::AppOptions::Parse(args, game::GameOptions::Layers(), error);
        EXPECT_EQ(error, "");
    }

    // Boots to the home scene (the settings store may be prepared before).
    bool Boot() {
        game::GameBoot::Start(world.World(), options);
        return ReachHome();
    }
    // Waits up to 15 seconds of real time, since loading depends on the local server and the
    // loader's worker. The two extra frames let the scene settle before a test looks at it; they
    // run after a timeout too, and the result still tells whether Home was reached.
    bool ReachHome() {
        bool home = world.RunRealTimeUntil([&] { return Scene() == HOME; }, 15.0);
        world.Step(2);
        return home;
    }
    bool Reload() {
        game::SceneMaster::LoadScene(game::GameScene::Home);
        // Home is usually the active scene already, so ReachHome's condition could hold at once on
        // the old one. This frame lets the requested load get going first.
        world.Step();
        return ReachHome();
    }
    int Scene() { return world.World().Scenes().ActiveSceneIndex(); }
    // A path that finds nothing counts as inactive, so a mistyped path passes an EXPECT_FALSE.
    // Tests therefore also check the same path as active at some point where they can.
    bool Active(const char* path) {
        auto* object = engine::GameObject::Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Returns whether the tap was taken, then runs one frame so that its effects can be checked
    // straight away.
    bool Tap(const char* path) {
        bool tapped = engine::EventSystem::Current().TapPath(path);
        world.Step();
        return tapped;
    }
    // Reads the whole record anew on each call and keeps one service's lines in their recorded
    // order. Tests rely on that order when they index the result, and compare sizes to show that
    // nothing was added.
    std::vector<nlohmann::ordered_json> Recorded(const std::string& service) {
        std::vector<nlohmann::ordered_json> lines;
        for (auto& line : sdk::EventRecorder::Instance().ReadAll()) {
            if (line["service"] == service) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    TestWorld world;
    engine::AppOptions options;
};

class HomeFlowTest : public ::testing::Test {
protected:
    // Only the remote config is served. No content archive has a route here, unlike in BootTest,
    // so these runs do not depend on a download.
    void SetUp() override { server.Serve("/cloud/remote_config.json", Route::Body("{\"q_version\":\"0\"}")); }
    LocalHttpServer server;
};

// Each show is decided from stored values: the current level against "old_level", the matches
// started against three, and "review" for whether the prompt was offered. The test moves one value
// at a time and reloads Home to have it judged again.
TEST_F(HomeFlowTest, AFreshInstallShowsNeitherCelebrationNorPromptAndEachComesOnceWhenDue) {
    {
        HomeRun run("home-once", server);
        ASSERT_TRUE(run.Boot());
        EXPECT_FALSE(run.Active("HomeCanvas/LevelUp"));
        EXPECT_FALSE(run.Active("LevelUpCelebration"));
        EXPECT_FALSE(run.Active("RateCanvas/Prompt"));
        EXPECT_EQ(engine::Settings::GetInt("review"), 0);

        // A level that no screen acknowledged: the banner, the confetti and the sound, once.
        game::GameManager::GameData().CurrentLevel = 2;
        ASSERT_TRUE(run.Reload());
        EXPECT_TRUE(run.Active("HomeCanvas/LevelUp"));
        EXPECT_TRUE(run.Active("LevelUpCelebration"));
        // The level is acknowledged as soon as the banner shows, not when it leaves. With both
        // values at 2, the next reload has nothing to celebrate.
        EXPECT_EQ(engine::Settings::GetInt("old_level"), 2);
        run.world.Run(5.0);
        EXPECT_FALSE(run.Active("HomeCanvas/LevelUp")) << "the banner leaves after its show";
        ASSERT_TRUE(run.Reload());
        EXPECT_FALSE(run.Active("HomeCanvas/LevelUp"));

        // Two matches started: no prompt yet; the third: offered and marked at once.
        game::GameManager::SetPlaytime(2);
        ASSERT_TRUE(run.Reload());
        EXPECT_FALSE(run.Active("RateCanvas/Prompt"));
        game::GameManager::SetPlaytime(3);
        ASSERT_TRUE(run.Reload());
        EXPECT_TRUE(run.Active("RateCanvas/Prompt"));
        // Marked when the prompt appears, before any answer, so quitting with it open still uses
        // up the one offer.
        EXPECT_EQ(engine::Settings::GetInt("review"), 1);
        run.world.World().BroadcastQuit(); // closed with the prompt open
    }
    HomeRun again("home-once", server, true);
    ASSERT_TRUE(again.Boot());
    // Three matches would make the prompt due again, so this check leaves the stored "review" as
    // the reason for its absence below.
    EXPECT_EQ(game::GameManager::Playtime(), 3);
    EXPECT_FALSE(again.Active("RateCanvas/Prompt")) << "offered once per installation";
}

// "review" goes from 0 to 1 when the prompt is offered and to 2 only on a rating of four or five.
// A lower rating thus leaves the 1 in place and starts no store flow.
TEST_F(HomeFlowTest, RatingsOfFourAndFiveGoToTheStoreReviewAndLowerOnesAreKept) {
    const struct {
        std::vector<const char*> stars;
        int stored;
        bool review;
    } cases[] = {
        {{"Star3"}, 1, false},
        {{"Star5", "Star2"}, 1, false}, // only the last choice counts
        {{"Star4"}, 2, true},
        {{"Star2", "Star5"}, 2, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case gets its own folder, "rating-0" to "rating-3": the "review" value one case
        // stores would keep the prompt away in the next.
        HomeRun run("rating-" + std::to_string(n++), server);
        // Written after the run has set up its store but before the boot, so the first Home
        // already finds the prompt due.
        engine::Settings::SetInt("playtime", 3);
        ASSERT_TRUE(run.Boot());
        run.world.Run(1.2); // the panel has risen
        ASSERT_TRUE(run.Active("RateCanvas/Prompt"));
        auto* rate = engine::GameObject::Find("RateCanvas/Prompt/Panel/Rate")->GetComponent<engine::Button>();
        EXPECT_FALSE(rate->Interactable()) << "no rating before a star is chosen";
        // The result of this tap is left unchecked on purpose, as the button is disabled; what
        // counts is that the prompt stays open.
        run.Tap("RateCanvas/Prompt/Panel/Rate");
        EXPECT_TRUE(run.Active("RateCanvas/Prompt"));
        for (const char* star : c.stars) {
            ASSERT_TRUE(run.Tap((std::string("RateCanvas/Prompt/Panel/Stars/") + star).c_str()));
            // Time for the stars' animation to end, because the count below goes by which fills
            // are still active.
            run.world.Run(0.3);
        }
        int lit = 0;
        for (int i = 1; i <= 5; ++i) {
            lit += run.Active(("RateCanvas/Prompt/Panel/Stars/Star" + std::to_string(i) + "/Fill").c_str())
                       ? 1
                       : 0;
        }
        // The fifth character of the name is the star's number: for "Star5" then "Star2" it is '2'
        // - '0' = 2, so two fills must remain of the five that were lit.
        EXPECT_EQ(lit, c.stars.back()[4] - '0') << "the stars past the choice shrink away";
        LogCapture log;
        ASSERT_TRUE(run.Tap("RateCanvas/Prompt/Panel/Rate"));
        run.world.Step(5);
        EXPECT_FALSE(run.Active("RateCanvas/Prompt"));
        EXPECT_EQ(engine::Settings::GetInt("review"), c.stored);
        auto flow = run.Recorded("store_review");
        if (c.review) {
            ASSERT_EQ(flow.size(), 2u);
            EXPECT_EQ(flow[0]["kind"], "request_flow");
            EXPECT_EQ(flow[1]["kind"], "launch_flow");
            EXPECT_EQ(flow[1]["error"], "NoError");
            EXPECT_TRUE(log.Contains("Review Requested"));
        } else {
            EXPECT_TRUE(flow.empty());
        }
    }
}

TEST_F(HomeFlowTest, AFailingStoreReviewIsLoggedAndNothingElseHappens) {
    HomeRun run("rating-error", server);
    // Four rather than three: the prompt is due from the third match on, not just at it.
    engine::Settings::SetInt("playtime", 4);
    ASSERT_TRUE(run.Boot());
    // Set once Home is up and before the rating, in time for the review request that the Rate
    // button makes.
    sdk::SdkConfig::Instance().Set("storeReviewRequestError", "NetworkError");
    run.world.Run(1.2);
    LogCapture log;
    run.Tap("RateCanvas/Prompt/Panel/Stars/Star5");
    // Follows the star's tap by a single frame, so the choice counts at once and does not wait for
    // the star's animation.
    run.Tap("RateCanvas/Prompt/Panel/Rate");
    run.world.Step(5);
    EXPECT_TRUE(log.Contains("[REVIEW ERROR] NetworkError"));
    // The one line is the failed request. The rating itself is still stored as 2, so a store error
    // does not bring the prompt back.
    EXPECT_EQ(run.Recorded("store_review").size(), 1u) << "no launch without a ticket";
    EXPECT_EQ(engine::Settings::GetInt("review"), 2);
}

TEST_F(HomeFlowTest, TheSettingsSwitchesAreStoredAndHonouredAndThePrivacyLinkOpens) {
    HomeRun run("settings", server);
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.Tap("HomeCanvas/Settings"));
    run.world.Run(0.6);
    auto* settings =
        engine::GameObject::Find("SettingsCanvas/Settings")->GetComponent<game::SettingsController>();
    for (const auto& image : settings->settingImages) {
        EXPECT_EQ(image->Color(), settings->colorEnabled) << "a fresh install has every switch on";
    }
    auto* audio = game::AudioManager::Instance();
    ASSERT_NE(audio, nullptr);

    // Sound and music store a mute flag, so switching them off writes 1, while vibration stores an
    // enabled flag and writes 0. The index is the switch's place in settingImages.
    const struct {
        const char* path;
        const char* key;
        int stored; // after one tap
        int index;
    } switches[] = {
        {"SettingsCanvas/Settings/Panel/Sound", "muteSfx", 1, 0},
        {"SettingsCanvas/Settings/Panel/Music", "muteMusic", 1, 1},
        {"SettingsCanvas/Settings/Panel/Vibration", "vibration", 0, 2},
    };
    for (const auto& s : switches) {
        ASSERT_TRUE(run.Tap(s.path));
        run.world.Run(0.6);
        // The default of -1 makes a key that was never written fail, where a default of 0 would
        // pass for vibration.
        EXPECT_EQ(engine::Settings::GetInt(s.key, -1), s.stored) << s.key;
        EXPECT_EQ(settings->settingImages[s.index]->Color(), settings->colorDisabled) << s.key;
    }
    // Honoured at once: the sources are muted and no pulse goes out.
    EXPECT_TRUE(audio->audioSource->Mute());
    EXPECT_TRUE(audio->musicSource->Mute());
    // Counted after the switches were tapped, since those taps may have pulsed before vibration
    // went off; only the call below must add nothing.
    size_t pulses = run.Recorded("haptics").size();
    audio->Vibrate(game::VibrationType::Heavy);
    EXPECT_EQ(run.Recorded("haptics").size(), pulses);

    for (const auto& s : switches) {
        ASSERT_TRUE(run.Tap(s.path));
        run.world.Run(0.6);
        // The second tap flips each value back: 1 becomes 0 for the two mute flags, and 0 becomes
        // 1 for vibration.
        EXPECT_EQ(engine::Settings::GetInt(s.key, -1), 1 - s.stored) << s.key;
        EXPECT_EQ(settings->settingImages[s.index]->Color(), settings->colorEnabled) << s.key;
    }
    EXPECT_FALSE(audio->musicSource->Mute());

    ASSERT_TRUE(run.Tap("SettingsCanvas/Settings/Panel/Privacy"));
    auto opened = run.Recorded("browser");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"], sdk::SdkConfig::Instance().GetString("privacyPolicy"));

    ASSERT_TRUE(run.Tap("SettingsCanvas/Settings/Panel/Credits"));
    EXPECT_TRUE(run.Active("SettingsCanvas/Settings/CreditsPanel"));
    auto* pager = engine::GameObject::Find("SettingsCanvas/Settings/CreditsPanel/Panel")
                      ->GetComponent<game::CreditsPager>();
    ASSERT_NE(pager, nullptr);
    // At least three pages, so that Next from the first page does not already land on the last.
    ASSERT_GT(pager->PageCount(), 2);
    auto* text = engine::GameObject::Find("SettingsCanvas/Settings/CreditsPanel/Panel/Text");
    ASSERT_NE(text, nullptr);
    // rfind with position 0 only looks at the start of the text: 0 means that it begins with the
    // word, npos that it does not.
    EXPECT_EQ(text->GetComponent<engine::Label>()->Text().rfind("CREDITS", 0), 0u);
    // The page buttons turn the pages; the last page ends with the last licence.
    ASSERT_TRUE(run.Tap("SettingsCanvas/Settings/CreditsPanel/Panel/Next"));
    EXPECT_EQ(pager->Page(), 1);
    ASSERT_TRUE(run.Tap("SettingsCanvas/Settings/CreditsPanel/Panel/Previous"));
    EXPECT_EQ(pager->Page(), 0);
    // Starts on page 0, so one tap fewer than there are pages reaches the last: with three pages,
    // two taps lead to page 2.
    for (int i = 1; i < pager->PageCount(); ++i) {
        ASSERT_TRUE(run.Tap("SettingsCanvas/Settings/CreditsPanel/Panel/Next"));
    }
    EXPECT_EQ(pager->Page(), pager->PageCount() - 1);
    EXPECT_EQ(text->GetComponent<engine::Label>()->Text(), pager->Pages().back());
    ASSERT_TRUE(run.Tap("SettingsCanvas/Settings/CreditsPanel/Panel/Close"));
    EXPECT_FALSE(run.Active("SettingsCanvas/Settings/CreditsPanel"));
    ASSERT_TRUE(run.Tap("SettingsCanvas/Settings/Panel/Close"));
    EXPECT_FALSE(run.Active("SettingsCanvas/Settings"));
}

TEST_F(HomeFlowTest, TheShopButtonOpensTheShop) {
    HomeRun run("shop", server);
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.Tap("HomeCanvas/Shop"));
    run.world.Step(3);
    EXPECT_EQ(run.Scene(), static_cast<int>(game::GameScene::Shop));
}

TEST_F(HomeFlowTest, PlayStoresTheTypedName) {
    HomeRun run("name", server);
    ASSERT_TRUE(run.Boot());
    auto* field = engine::GameObject::Find("HomeCanvas/Name")->GetComponent<engine::InputField>();
    EXPECT_EQ(field->Text(), "Player");
    // The ş takes two bytes in UTF-8, so this also shows that a name outside ASCII survives the
    // field and the store.
    field->SetText("Ayşe");
    ASSERT_TRUE(run.Tap("HomeCanvas/Play"));
    // Checked before the match has loaded: the Play tap itself stores the name, not the match that
    // opens later.
    EXPECT_EQ(game::GameManager::PlayerName(), "Ayşe");
    EXPECT_EQ(engine::Settings::GetString("name"), "Ayşe");
    // The match loads in the background (its models on the loader's worker), then opens.
    EXPECT_TRUE(run.world.RunRealTimeUntil([&] { return run.Scene() == GAME; }, 20.0));
    auto social = run.Recorded("social");
    // Other social events may be recorded as well, so one match is enough. The default "" covers
    // lines that have no name.
    EXPECT_TRUE(std::any_of(social.begin(), social.end(), [](const auto& line) {
        return line.value("name", "") == "android_button_click";
    }));
}

TEST_F(HomeFlowTest, PushTopicsStartInEnglishAndFollowALanguageChangeAcrossARestart) {
    {
        HomeRun run("push", server);
        ASSERT_TRUE(run.Boot());
        EXPECT_EQ(sdk::PushMessaging::Instance().Topics(), std::vector<std::string>{"/topic_en"});
        ASSERT_EQ(run.Recorded("push").size(), 1u) << "one subscription, no unsubscription";
        // The player picks Turkish: the picker restarts the game, the topic moves, the start adds "en" again.
        ASSERT_TRUE(run.Tap("HomeCanvas/LanguageButton"));
        run.world.Run(0.6);
        ASSERT_TRUE(run.Tap("HomeCanvas/LanguageModal/Panel/Tiles/TR"));
        run.world.Run(0.3);
        ASSERT_TRUE(run.Tap("HomeCanvas/LanguageModal/Panel/Close"));
        // The restart must reach the splash within five frames. Waiting for it first keeps
        // ReachHome from being satisfied by the Home that is about to close.
        ASSERT_TRUE(
            run.world.StepUntil([&] { return run.Scene() == static_cast<int>(game::GameScene::Splash); }, 5));
        ASSERT_TRUE(run.ReachHome());
        EXPECT_EQ(sdk::PushMessaging::Instance().Topics(),
                  (std::vector<std::string>{"/topic_TR", "/topic_en"}));
        auto lines = run.Recorded("push");
        // The four lines in order: "en" subscribed at the first start, "en" dropped and "TR" added
        // by the picker, then "en" added again by the restarted game. That leaves TR before en in
        // the list.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[1]["kind"], "unsubscribe");
        EXPECT_EQ(lines[1]["topic"], "/topic_en");
        EXPECT_EQ(lines[2]["topic"], "/topic_TR");
        // An old language of "none" only subscribes.
        ASSERT_NE(game::PushNotifications::Instance(), nullptr);
        game::PushNotifications::Instance()->SubscribeLanguageTopic("DE", "none");
        run.world.Step(2);
        EXPECT_EQ(sdk::PushMessaging::Instance().Topics(),
                  (std::vector<std::string>{"/topic_TR", "/topic_en", "/topic_DE"}));
        // The splash's second copy (brought by the restart) left the first as the only one.
        auto* first = game::PushNotifications::Instance();
        engine::GameObject::Create("PushNotifications").AddComponent<game::PushNotifications>();
        run.world.Step(2);
        // The extra copy must give way within two frames, without taking over the instance or
        // leaving a second object under the name.
        EXPECT_EQ(game::PushNotifications::Instance(), first);
        EXPECT_EQ(engine::GameObject::Find("PushNotifications"), &first->Owner());
    }
    HomeRun again("push", server, true);
    ASSERT_TRUE(again.Boot());
    // The new start asks for "en" again, yet the topic is listed once and the stored order is
    // unchanged.
    EXPECT_EQ(sdk::PushMessaging::Instance().Topics(),
              (std::vector<std::string>{"/topic_TR", "/topic_en", "/topic_DE"}));
}

TEST_F(HomeFlowTest, AnAutoplayedRunGoesFromAFreshFolderThroughHomeIntoMatchesAndBack) {
    HomeRun run("autoplay", server, false, {"--autoplay", "right", "--autoplay-ads", "skip"});
    // Past the third match the rating prompt comes up on the way; the autoplay rates and plays on.
    engine::Settings::SetInt("playtime", 2);
    std::vector<int> scenes;
    // Added before the boot so that the splash is the first entry, which puts Home at index 1 and
    // the first match at index 2.
    int listener = run.world.World().Scenes().AddSceneLoadedListener(
        [&](engine::Scene& scene) { scenes.push_back(scene.BuildIndex()); });
    ASSERT_TRUE(run.Boot());
    // From here on nothing waits for the network: frames as fast as they go.
    bool back = run.world.StepUntil(
        [&] {
            // Two loads of each scene prove the way back: after the first match the run has
            // returned to Home, and a further match has opened too. The limit is 21600 frames, six
            // minutes of play at 60 frames a second.
            return std::count(scenes.begin(), scenes.end(), GAME) >= 2 &&
                   std::count(scenes.begin(), scenes.end(), HOME) >= 2;
        },
        60 * 60 * 6);
    // The listener holds a reference to the local list, which is destroyed before the run, so it
    // has to go while both exist.
    run.world.World().Scenes().RemoveSceneLoadedListener(listener);
    EXPECT_TRUE(back) << "scenes: " << scenes.size();
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes[1], HOME);
    EXPECT_EQ(scenes[2], GAME);
    // Either value will do: 1 if the prompt was only offered or rated low, 2 if the autoplay gave
    // four or five stars.
    EXPECT_GE(engine::Settings::GetInt("review"), 1);
    EXPECT_GE(game::GameManager::Playtime(), 3);
}

} // namespace
