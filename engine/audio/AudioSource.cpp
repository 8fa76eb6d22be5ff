/*
 * Maps a source's settings onto voices of the world's AudioSystem. The source's own clip holds one
 * voice id, with 0 for none, and the one-shots a list of ids. Each one-shot keeps its volume
 * scale, so a later volume or mute change can work out its loudness again.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

AudioSystem* AudioSource::System() const {
    return &Owner().GetWorld().Service<AudioSystem>();
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    // A source with no voices has nothing to update, so the service is not looked up.
    if (voice == 0 && shots.empty()) {
        return;
    }
    AudioSystem* system = System();
    system->SetVolume(voice, Loudness(1.0f));
    for (const Shot& shot : shots) {
        system->SetVolume(shot.voice, Loudness(shot.volumeScale));
    }
}

bool AudioSource::CanPlay(const char* what) const {
    if (!IsActiveAndEnabled()) {
        Log::Warning(std::string("Failed to play ") + what + " on '" + Owner().Name() +
                     "': its audio source is disabled or inactive.");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!clip || !CanPlay("a sound")) {
        return;
    }
    AudioSystem* system = System();
    // Voice 0 is ignored by the system, so a first play needs no check here. If the new play
    // fails, the source is left with voice 0.
    system->Stop(voice);
    voice = system->Play(*clip, Loudness(1.0f), pitch, loop);
}

void AudioSource::Stop() {
    if (voice == 0 && shots.empty()) {
        return;
    }
    AudioSystem* system = System();
    system->Stop(voice);
    voice = 0;
    for (const Shot& shot : shots) {
        system->Stop(shot.voice);
    }
    shots.clear();
}

bool AudioSource::IsPlaying() const {
    return voice != 0 && System()->IsPlaying(voice);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    if (!shot || !CanPlay("a sound")) {
        return;
    }
    AudioSystem* system = System();
    // Ended one-shots leave the list here, when the next one is fired.
    std::erase_if(shots, [system](const Shot& s) { return !system->IsPlaying(s.voice); });
    // Scales above 1 are kept: volume 0.5 with scale 1.5 asks for 0.75.
    volumeScale = std::max(0.0f, volumeScale);
    if (int id = system->Play(*shot, Loudness(volumeScale), pitch, false); id != 0) {
        shots.push_back(Shot{id, volumeScale});
    }
}

} // namespace engine
