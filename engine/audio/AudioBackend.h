// What plays sound: the SDL_mixer device (SdlAudioBackend) or the silent recorder of headless runs
// (NullAudioBackend). The AudioSystem owns exactly one and is the only caller; voices are ids the AudioSystem
// hands out, unique for the life of the process, so an id never names a later sound on a reused channel.
#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

struct PlayRequest {
    const AudioClip* clip = nullptr;
    int voice = 0;
    float volume = 1.0f; // 0..1, already 0 for a muted source
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false; // the global pause is on: start it paused
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // True when sound really comes out.
    virtual bool IsDevice() const = 0;
    // Loads the clip's sound ahead of playing it; false (logged) when it cannot be played.
    virtual bool Prepare(const AudioClip& clip) = 0;
    // False when nothing plays (a clip that does not decode, no free channel).
    virtual bool Play(const PlayRequest& request) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPaused(bool paused) = 0;
};

} // namespace engine
