/*
 * Accepts any request that has a clip and plays nothing. The record of sounds and volumes is
 * filled only while recording, whereas looping voices are tracked at all times, so IsPlaying()
 * answers the same either way.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

bool NullAudioBackend::Play(const PlayRequest& request) {
    if (request.clip == nullptr) {
        return false;
    }
    if (recording) {
        played.push_back(Sound{request.clip->Name(), request.voice, request.volume, request.pitch,
                               request.loop, request.clip->IsStreamed(), request.paused});
        volumes[request.voice] = request.volume;
    }
    // One-shots are never entered, so they count as ended as soon as they start.
    if (request.loop) {
        looping[request.voice] = true;
    }
    return true;
}

void NullAudioBackend::SetRecording(bool on) {
    recording = on;
    if (!on) {
        played.clear();
        volumes.clear();
    }
}

void NullAudioBackend::Stop(int voice) {
    // A volume entry marks a voice played while recording. It outlives the stop, so stopping the
    // same voice twice counts twice.
    if (volumes.contains(voice)) {
        ++stops;
    }
    looping.erase(voice);
}

bool NullAudioBackend::IsPlaying(int voice) const {
    return looping.contains(voice);
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    if (auto it = volumes.find(voice); it != volumes.end()) {
        it->second = volume;
    }
}

float NullAudioBackend::VolumeOf(int voice) const {
    auto it = volumes.find(voice);
    return it != volumes.end() ? it->second : -1.0f;
}

std::vector<std::string> NullAudioBackend::PlayedNames() const {
    std::vector<std::string> names;
    names.reserve(played.size());
    for (const auto& sound : played) {
        names.push_back(sound.clip);
    }
    return names;
}

} // namespace engine
