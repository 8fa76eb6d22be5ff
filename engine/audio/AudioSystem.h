// The world's sound: it owns the backend that plays (the SDL_mixer device once Open() succeeded, the silent
// recorder otherwise), loads clips by name from the assets, hands out voices to the audio sources and holds
// the global pause (the listener's pause: everything stops where it is, and sounds started meanwhile wait
// too).
//
// The device is opened only when the app runs in a window: the app calls Open() after the platform is up and
// Close() before it goes down (the destructor closes it too). Headless runs and tests never open it and get
// the NullAudioBackend, which records the requests for tests that ask it to (Recorder()).
//
// Clips: "Button" is the resource "Sounds/Button", assets/Sounds/Button.ogg, or .wav when there is no .ogg.
// Effect clips are shared through the Resources cache; the decoded sound is kept by the backend.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/WorldService.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioSystem final : public WorldService {
public:
    static constexpr std::string_view SOUNDS_FOLDER = "Sounds";

    // The current world's audio system (made on first use).
    static AudioSystem& Current();

    AudioSystem();
    ~AudioSystem() override;

    // Opens the sound device; false (logged) when there is none, and the game stays silent. SDL picks the
    // driver; SDL_AUDIODRIVER chooses another ("dummy" runs the whole mixer without sound hardware).
    bool Open();
    void Close();
    bool IsOpen() const { return backend->IsDevice(); }
    // The recorder of headless runs, or nullptr when a device plays.
    NullAudioBackend* Recorder();

    // A sound effect (decoded whole, ready to overlap itself) or nullptr, logged, when the file is missing or
    // does not decode.
    std::shared_ptr<AudioClip> LoadClip(std::string_view name);
    // A long track streamed from its file while it plays (music).
    std::shared_ptr<AudioClip> LoadMusic(std::string_view name);
    // How many times LoadClip / LoadMusic were asked.
    int ClipLoads() const { return clipLoads; }

    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }

    // Used by AudioSource. Play returns the new voice, or 0 when nothing plays.
    int Play(const AudioClip& clip, float volume, float pitch, bool loop);
    void Stop(int voice);
    bool IsPlaying(int voice) const;
    void SetVolume(int voice, float volume);

private:
    std::shared_ptr<AudioClip> Load(std::string_view name, bool streamed);

    std::unique_ptr<AudioBackend> backend;
    bool paused = false;
    int clipLoads = 0;
};

} // namespace engine
