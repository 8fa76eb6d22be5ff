// The app's sound and vibration: the 0.2 s thinning of effects, the clip cache, the stored switches, the
// music rule per scene and the haptic pulses.
#include "game/ui/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Settings.h"
#include "game/core/GameScene.h"
#include "sdk/analytics/EventRecorder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// As the splash scene makes it: every field set before its creation step runs.
AudioManager& MakeAudio(const std::string& name = "AudioManager") {
    engine::World::BuildScope scope(engine::World::Current());
    engine::GameObject& object = engine::GameObject::Create(name);
    auto& audio = object.AddComponent<AudioManager>();
    audio.audioSource = &object.CreateChild("Effects").AddComponent<engine::AudioSource>();
    auto& music = object.CreateChild("Music").AddComponent<engine::AudioSource>();
    // The music source gets its clip and loop flag but is not started here; starting it is left to
    // the manager's scene rule, which the music test checks.
    music.SetClip(engine::AudioSystem::Current().LoadMusic(AudioManager::MUSIC_TRACK));
    music.SetLoop(true);
    audio.musicSource = &music;
    return audio;
}

std::vector<std::string> Played() {
    return engine::AudioSystem::Current().Recorder()->PlayedNames();
}

std::vector<std::string> Pulses() {
    std::vector<std::string> strengths;
    // Reading with defaults lets lines of other services, or lines without these keys, pass by
    // without throwing.
    for (const auto& line : sdk::EventRecorder::Instance().ReadAll()) {
        if (line.value("service", "") == "haptics") {
            strengths.push_back(line.value("strength", ""));
        }
    }
    return strengths;
}

class AudioManagerTest : public ::testing::Test {
protected:
    // The world member is built before SetUp runs, so the scene list and the audio system used
    // here already exist.
    void SetUp() override {
        std::vector<engine::SceneDefinition> scenes;
        // Load turns a GameScene value straight into an index of this list, so the names must
        // stand in the order of that enum. The scenes build nothing, which leaves the manager as
        // the only thing that reacts to a load.
        for (const char* name : {"Splash", "Home", "Game", "Shop", "ChestRoom", "Map"}) {
            scenes.push_back({name, [](engine::Scene&) {}, nullptr});
        }
        world.World().Scenes().SetBuildList(scenes);
        engine::AudioSystem::Current().Recorder()->SetRecording(true);
    }
    void Load(GameScene scene) {
        world.World().Scenes().LoadScene(static_cast<int>(scene));
        // The step lets the load and the manager's answer to it happen before the test looks at
        // the music.
        world.Step();
    }
    TestWorld world{"audio"};
};

} // namespace

TEST_F(AudioManagerTest, EffectsAreThinnedToOnePerFifthOfASecondTheFirstWinning) {
    AudioManager& audio = MakeAudio();
    world.Run(1.0);
    audio.PlayAudio("Button", 1.0f);
    world.Run(0.1);
    audio.PlayAudio("Win", 1.0f); // 0.1 s later: dropped
    world.Run(0.15);
    // The dropped request does not restart the interval. "Win" came only 0.15 s before this one,
    // so counting from it would drop "Lose" as well.
    audio.PlayAudio("Lose", 1.0f); // 0.25 s after the first
    EXPECT_EQ(Played(), (std::vector<std::string>{"Button", "Lose"}));

    // While the game is frozen its clock stands still: after one sound, every request is dropped.
    world.Run(0.5);
    engine::Time::SetTimeScale(0.0f);
    audio.PlayAudio("Whoosh", 1.0f);
    // Two seconds of frames add nothing to the scaled clock, so the distance to "Whoosh" stays 0
    // and below 0.2 s.
    world.Run(2.0);
    audio.PlayAudio("Reward", 1.0f);
    EXPECT_EQ(Played().back(), "Whoosh");
    engine::Time::SetTimeScale(1.0f);
    // With the scale back at 1, the clock gains 0.25 s, enough to let the next sound through.
    world.Run(0.25);
    audio.PlayAudio("Reward", 1.0f);
    EXPECT_EQ(Played().back(), "Reward");
}

TEST_F(AudioManagerTest, EachSoundIsLoadedOnceAndAMissingOneIsCachedEmptyAndLoggedOnce) {
    AudioManager& audio = MakeAudio();
    auto& system = engine::AudioSystem::Current();
    // The counter may already hold loads from the setup, so the test compares differences from
    // this value.
    int before = system.ClipLoads();
    auto button = audio.LoadAudio("Button");
    ASSERT_NE(button, nullptr);
    audio.LoadAudio("Win");
    EXPECT_EQ(audio.LoadAudio("Button"), button);
    EXPECT_EQ(audio.LoadAudio("Button"), button);
    // Four requests for two different names make two loads; the repeats come from the cache and
    // return the same clip.
    EXPECT_EQ(system.ClipLoads() - before, 2);

    LogCapture log;
    world.Run(1.0);
    audio.PlayAudio("NoSuchSound", 1.0f);
    // Waiting longer than the 0.2 s thinning lets the second request reach the cache. Without the
    // wait it would be dropped early, and the single log entry would prove nothing.
    world.Run(0.5);
    audio.PlayAudio("NoSuchSound", 1.0f);
    EXPECT_EQ(log.Count("NoSuchSound"), 1);
    // Two loads from before plus one for the missing name: the empty result is kept, so the second
    // request does not try again.
    EXPECT_EQ(system.ClipLoads() - before, 3);
    EXPECT_TRUE(audio.loadedClips.contains("NoSuchSound"));
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioManagerTest, TheSwitchesAreStoredAndAppliedToTheSources) {
    // Read before a manager exists and with nothing stored: sound and music start unmuted,
    // vibration starts on.
    EXPECT_FALSE(AudioManager::MuteSfx());
    EXPECT_FALSE(AudioManager::MuteMusic());
    EXPECT_TRUE(AudioManager::Vibration());
    AudioManager& audio = MakeAudio();
    world.Step();
    // Each toggle returns the new state, stores it as 0 or 1 and sets the source's mute flag in
    // the same call.
    EXPECT_TRUE(audio.ToggleMuteMusic());
    EXPECT_EQ(engine::Settings::GetInt("muteMusic"), 1);
    EXPECT_TRUE(audio.musicSource->Mute());
    EXPECT_TRUE(audio.ToggleMuteSfx());
    EXPECT_TRUE(audio.audioSource->Mute());
    EXPECT_FALSE(audio.ToggleMuteSfx());
    EXPECT_FALSE(audio.audioSource->Mute());
    EXPECT_FALSE(audio.ToggleVibration());
    EXPECT_EQ(engine::Settings::GetInt("vibration"), 0);
    // Only a stored 1 reads as true.
    engine::Settings::SetInt("muteSfx", 2);
    EXPECT_FALSE(AudioManager::MuteSfx());
}

// Stands outside the fixture because it needs two worlds, one after the other, under the same
// name.
TEST(AudioManagerRestartTest, MutedMusicStaysMutedAfterARestart) {
    {
        TestWorld first("audio-restart");
        AudioManager& audio = MakeAudio();
        first.Step();
        audio.ToggleMuteMusic();
        // The settings are written out before the first world goes away, so the second one can
        // find them.
        engine::Settings::Save();
    }
    TestWorld restarted("audio-restart", true);
    AudioManager& audio = MakeAudio();
    restarted.Step();
    // Nothing is toggled in the second world: the new manager has to apply the stored switch to
    // its source by itself.
    EXPECT_TRUE(audio.musicSource->Mute());
    EXPECT_FALSE(audio.audioSource->Mute());
}

TEST_F(AudioManagerTest, VibrationSendsThePulseOfItsStrengthUnlessSwitchedOff) {
    AudioManager& audio = MakeAudio();
    world.Step();
    audio.Vibrate(VibrationType::Light);
    audio.Vibrate(VibrationType::Medium);
    audio.Vibrate(VibrationType::Heavy);
    EXPECT_EQ(Pulses(), (std::vector<std::string>{"light", "medium", "heavy"}));
    // Written past the manager on purpose: Vibrate has to look at the stored setting on each call,
    // not at a copy taken earlier.
    engine::Settings::SetInt("vibration", 0);
    audio.Vibrate(VibrationType::Heavy);
    EXPECT_EQ(Pulses().size(), 3u);
}

TEST_F(AudioManagerTest, MusicStopsInTheMatchAndStartsAtHome) {
    AudioManager& audio = MakeAudio();
    world.Step();
    engine::AudioSource& music = *audio.musicSource;
    EXPECT_FALSE(music.IsPlaying());
    Load(GameScene::Home);
    EXPECT_TRUE(music.IsPlaying());
    Load(GameScene::Shop);
    EXPECT_TRUE(music.IsPlaying());
    Load(GameScene::Game);
    EXPECT_FALSE(music.IsPlaying());
    // The chest room does not start the music, so coming from the match it stays silent until
    // Home.
    Load(GameScene::ChestRoom);
    EXPECT_FALSE(music.IsPlaying());
    Load(GameScene::Home);
    EXPECT_TRUE(music.IsPlaying());
    // Muted music still plays, so unmuting is heard at once.
    audio.ToggleMuteMusic();
    Load(GameScene::Map);
    EXPECT_TRUE(music.IsPlaying());
    // ToggleMusic takes the wanted state instead of flipping it. The mute from above is still on,
    // so playing and muted are checked as separate states.
    audio.ToggleMusic(false);
    EXPECT_FALSE(music.IsPlaying());
    audio.ToggleMusic(true);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    AudioManager& first = MakeAudio();
    // This step settles the first manager as the instance before the copy appears.
    world.Step();
    // A handle turns false once its object is destroyed, while a plain reference would dangle
    // after the next step.
    engine::Handle<engine::GameObject> copy(&MakeAudio("Copy").Owner());
    world.Step();
    EXPECT_FALSE(copy);
    Load(GameScene::Home);
    EXPECT_EQ(AudioManager::Instance(), &first);
}
