// A player of sound on a game object: its own clip played with Play() (music: looping), and any number of
// overlapping one-shots fired with PlayOneShot() (effects). Mute silences everything it plays at once while
// the sounds run on, so unmuting is heard at once too. Volume changes apply to playing sounds; a pitch change
// applies to the sounds started after it. Disabling or destroying the source stops its sounds. The clip is
// shared with whoever loaded it; the source owns only its voices.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<AudioClip> value) { clip = std::move(value); }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    float Volume() const { return volume; }
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    void SetPitch(float value) { pitch = value; }
    bool Mute() const { return mute; }
    void SetMute(bool value);

    // Plays the source's clip from the start (a clip already playing on it restarts).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Whether the source's own clip (not a one-shot) is playing.
    bool IsPlaying() const;
    // Fires `shot` on top of whatever plays, at the source's volume x `volumeScale` and pitch.
    void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct Shot {
        int voice;
        float volumeScale;
    };
    AudioSystem* System() const;
    float Loudness(float scale) const { return mute ? 0.0f : volume * scale; }
    void ApplyVolume();
    bool CanPlay(const char* what) const;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    int voice = 0;
    std::vector<Shot> shots;
};

} // namespace engine
