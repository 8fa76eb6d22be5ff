// Audio sources on the headless (recording) backend: loading by name, overlapping one-shots, looping music,
// mute, pitch, the global pause, sources that are switched off or destroyed, and what the backend keeps when
// no test asks for its record.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "tests/engine/audio/WavFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = world.DataDir() / "assets";
        audio_fixture::WriteWav(assets / "Sounds" / "Beep.wav", 0.1);
        audio_fixture::WriteWav(assets / "Sounds" / "Both.wav", 0.1);
        audio_fixture::WriteText(assets / "Sounds" / "Both.ogg", "not really ogg, but found first");
        audio_fixture::WriteWav(assets / "Sounds" / "Music.wav", 0.5);
        Paths::Configure(world.DataDir(), assets);
        Resources::ClearCache();
        Recorder().SetRecording(true);
    }

    NullAudioBackend& Recorder() { return *audio.Recorder(); }
    int LastVoice() { return Recorder().Played().back().voice; }

    TestWorld world{"audio"};
    std::filesystem::path assets;
    AudioSystem& audio = AudioSystem::Current();
    GameObject& manager = GameObject::Create("AudioManager");
    AudioSource& effects = manager.AddComponent<AudioSource>();
    AudioSource& music = manager.AddComponent<AudioSource>();
};

} // namespace

TEST_F(AudioSourceTest, ClipsLoadByNameOggFirstAndMissingOnesAreLogged) {
    ASSERT_FALSE(audio.IsOpen());
    auto beep = audio.LoadClip("Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Name(), "Beep");
    EXPECT_EQ(beep->File().filename(), "Beep.wav");
    EXPECT_EQ(audio.LoadClip("Beep"), beep); // a shared resource
    EXPECT_EQ(audio.LoadClip("Both")->File().filename(), "Both.ogg");

    LogCapture log;
    EXPECT_EQ(audio.LoadClip("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load sound 'Nope'"));
    EXPECT_EQ(audio.LoadClip("../Sounds/Beep"), nullptr); // names stay inside the assets
    EXPECT_EQ(audio.ClipLoads(), 5);
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheSourcesVolumeAndPitch) {
    auto beep = audio.LoadClip("Beep");
    auto both = audio.LoadClip("Both");
    effects.SetVolume(0.5f);
    effects.PlayOneShot(beep);
    effects.PlayOneShot(both, 0.5f);
    effects.SetPitch(1.5f); // applies to what is fired next
    effects.PlayOneShot(beep);
    effects.PlayOneShot(nullptr); // a sound that did not load plays nothing

    const auto& played = Recorder().Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(Recorder().PlayedNames(), (std::vector<std::string>{"Beep", "Both", "Beep"}));
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(played[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(played[2].pitch, 1.5f);
    EXPECT_FALSE(played[0].loop);
    EXPECT_NE(played[0].voice, played[2].voice);
    EXPECT_FALSE(effects.IsPlaying()); // one-shots are not the source's own clip
}

TEST_F(AudioSourceTest, MusicLoopsUntilStoppedAndRestartsWhenPlayedAgain) {
    music.SetClip(audio.LoadMusic("Music"));
    music.SetLoop(true);
    ASSERT_NE(music.Clip(), nullptr);
    EXPECT_TRUE(music.Clip()->IsStreamed());
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    int first = LastVoice();
    EXPECT_TRUE(Recorder().Played().back().loop);
    music.Play();
    EXPECT_NE(LastVoice(), first);
    EXPECT_TRUE(audio.IsPlaying(LastVoice()));
    EXPECT_FALSE(audio.IsPlaying(first)); // the first run was stopped
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesPlayingSoundsWhichKeepPlaying) {
    music.SetClip(audio.LoadMusic("Music"));
    music.SetLoop(true);
    music.SetVolume(0.8f);
    music.SetMute(true);
    music.Play();
    int voice = LastVoice();
    EXPECT_EQ(Recorder().VolumeOf(voice), 0.0f);
    EXPECT_TRUE(music.IsPlaying()); // a muted track still runs
    music.SetMute(false);
    EXPECT_FLOAT_EQ(Recorder().VolumeOf(voice), 0.8f); // heard at once
    music.SetVolume(0.3f);
    EXPECT_FLOAT_EQ(Recorder().VolumeOf(voice), 0.3f);

    // Muting one source leaves the other alone.
    effects.PlayOneShot(audio.LoadClip("Beep"));
    EXPECT_FLOAT_EQ(Recorder().Played().back().volume, 1.0f);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySoundAndSoundsStartedMeanwhile) {
    music.SetClip(audio.LoadMusic("Music"));
    music.SetLoop(true);
    music.Play();
    audio.SetPaused(true);
    EXPECT_TRUE(Recorder().IsPaused());
    effects.PlayOneShot(audio.LoadClip("Beep"));
    EXPECT_TRUE(Recorder().Played().back().startedPaused);
    audio.SetPaused(false);
    EXPECT_FALSE(Recorder().IsPaused());
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioSourceTest, SwitchedOffOrDestroyedSourcesStopAndPlayNothing) {
    music.SetClip(audio.LoadMusic("Music"));
    music.SetLoop(true);
    music.Play();
    int voice = LastVoice();
    music.SetEnabled(false);
    EXPECT_FALSE(audio.IsPlaying(voice));

    LogCapture log;
    size_t before = Recorder().Played().size();
    music.Play();
    EXPECT_EQ(Recorder().Played().size(), before);
    EXPECT_TRUE(log.Contains("audio source is disabled or inactive"));

    music.SetEnabled(true);
    music.Play();
    voice = LastVoice();
    Object::Destroy(&manager);
    world.Step(1);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

// A run without a sound device (headless, or a window whose device did not open) plays into the silent
// backend for hours: unless a test asks for the record, it keeps nothing of what was played, and looping
// sounds still play until stopped.
TEST_F(AudioSourceTest, WithoutTheRecordTheSilentBackendKeepsNothingOfWhatItPlayed) {
    AudioSystem silent; // as a headless world gets it
    ASSERT_NE(silent.Recorder(), nullptr);
    EXPECT_FALSE(silent.Recorder()->Recording());
    auto beep = audio.LoadClip("Beep");
    ASSERT_NE(beep, nullptr);
    int last = 0;
    for (int i = 0; i < 1000; ++i) {
        last = silent.Play(*beep, 1.0f, 1.0f, false);
        silent.SetVolume(last, 0.5f);
        silent.Stop(last);
    }
    const int loop = silent.Play(*beep, 1.0f, 1.0f, true);
    EXPECT_NE(last, 0);
    EXPECT_TRUE(silent.Recorder()->Played().empty());
    EXPECT_EQ(silent.Recorder()->VolumeOf(last), -1.0f);
    EXPECT_EQ(silent.Recorder()->StopCount(), 0);
    EXPECT_TRUE(silent.IsPlaying(loop));
    silent.Stop(loop);
    EXPECT_FALSE(silent.IsPlaying(loop));

    // Switching the record off forgets what it held.
    effects.PlayOneShot(beep);
    ASSERT_EQ(Recorder().Played().size(), 1u);
    const int voice = LastVoice();
    Recorder().SetRecording(false);
    EXPECT_TRUE(Recorder().Played().empty());
    EXPECT_EQ(Recorder().VolumeOf(voice), -1.0f);
}
