// The SDL_mixer device, run on SDL's "dummy" driver: the whole mixer works, nothing reaches a speaker. Covers
// the game's own sound files, overlapping channels, looping, mute, pitch copies, the global pause and
// closing.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "tests/engine/audio/WavFixture.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Resources::ClearCache();
        ASSERT_TRUE(audio.Open()) << "the SDL_mixer device did not open on the dummy driver";
        ASSERT_TRUE(audio.IsOpen());
        EXPECT_EQ(audio.Recorder(), nullptr);
    }

    // Fixture sounds under the test's own assets folder.
    void UseFixtureAssets() {
        std::filesystem::path assets = world.DataDir() / "assets";
        audio_fixture::WriteWav(assets / "Sounds" / "Tone.wav", 2.0);
        audio_fixture::WriteText(assets / "Sounds" / "Broken.wav", "RIFF? no.");
        Paths::Configure(world.DataDir(), assets);
        Resources::ClearCache();
    }

    TestWorld world{"sdl-audio"};
    AudioSystem& audio = AudioSystem::Current();
};

} // namespace

TEST_F(SdlAudioTest, EverySoundOfTheGameDecodes) {
    for (const char* name : {"Button", "ButtonAlt", "Whoosh", "Win", "Lose", "WinTournament", "Splash",
                             "Squish", "UFO", "Reward", "Unlock", "ChestRoom", "Tada"}) {
        EXPECT_NE(audio.LoadClip(name), nullptr) << name;
    }
    auto track = audio.LoadMusic("Music");
    ASSERT_NE(track, nullptr);
    GameObject& holder = GameObject::Create("Music");
    auto& source = holder.AddComponent<AudioSource>();
    source.SetClip(track);
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SdlAudioTest, ChannelsOverlapLoopPauseAndStop) {
    UseFixtureAssets();
    auto tone = audio.LoadClip("Tone");
    ASSERT_NE(tone, nullptr);

    // More looping sounds than the mixer starts with: the channels grow.
    std::vector<int> voices;
    for (int i = 0; i < 40; ++i) {
        voices.push_back(audio.Play(*tone, 0.5f, 1.0f, true));
        ASSERT_NE(voices.back(), 0);
    }
    for (int voice : voices) {
        EXPECT_TRUE(audio.IsPlaying(voice));
    }
    audio.SetPaused(true);
    int whilePaused = audio.Play(*tone, 1.0f, 1.0f, true);
    EXPECT_TRUE(audio.IsPlaying(whilePaused)); // held, not dropped
    audio.SetPaused(false);
    audio.Stop(voices[3]);
    EXPECT_FALSE(audio.IsPlaying(voices[3]));
    EXPECT_TRUE(audio.IsPlaying(voices[4]));
    // A new sound may take the freed channel; the old voice still reads as stopped and stopping it again
    // leaves the new sound alone.
    int reused = audio.Play(*tone, 1.0f, 1.0f, true);
    audio.Stop(voices[3]);
    EXPECT_TRUE(audio.IsPlaying(reused));
    EXPECT_FALSE(audio.IsPlaying(voices[3]));
}

TEST_F(SdlAudioTest, PitchedCopiesPlayAndBrokenFilesAreReportedOnce) {
    UseFixtureAssets();
    LogCapture log;
    GameObject& holder = GameObject::Create("Effects");
    auto& effects = holder.AddComponent<AudioSource>();
    effects.SetPitch(1.5f);
    effects.SetLoop(true);
    effects.SetClip(audio.LoadClip("Tone"));
    effects.Play();
    EXPECT_TRUE(effects.IsPlaying());
    EXPECT_FALSE(log.Contains("Failed to change the pitch")); // the device takes 16-bit copies
    effects.SetMute(true);
    EXPECT_TRUE(effects.IsPlaying());

    EXPECT_EQ(audio.LoadClip("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load sound 'Broken'"));
    EXPECT_EQ(audio.LoadClip("Broken"), nullptr);
    EXPECT_EQ(log.Count("Failed to load sound 'Broken'"), 1); // not decoded again
}

TEST_F(SdlAudioTest, ClosingTheDeviceFallsBackToTheRecorder) {
    UseFixtureAssets();
    auto tone = audio.LoadClip("Tone");
    int voice = audio.Play(*tone, 1.0f, 1.0f, true);
    EXPECT_TRUE(audio.IsPlaying(voice));
    audio.Close();
    EXPECT_FALSE(audio.IsOpen());
    ASSERT_NE(audio.Recorder(), nullptr);
    EXPECT_FALSE(audio.IsPlaying(voice));
    // The clip still works on the recorder, and the device can be opened again.
    EXPECT_NE(audio.Play(*tone, 1.0f, 1.0f, false), 0);
    EXPECT_TRUE(audio.Open());
    EXPECT_NE(audio.Play(*tone, 1.0f, 1.0f, true), 0);
}
