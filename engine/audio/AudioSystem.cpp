/*
 * Passes sound requests on to a single backend that is never null: it starts as the silent
 * recorder, Open() swaps in a device and Close() swaps the recorder back. The pause flag is held
 * here and handed to each new backend and each play request, so it survives a swap. Voice 0 stands
 * for no sound and is filtered out before it reaches the backend.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

// Voice ids are unique across every backend and world of the process.
int nextVoice = 1;

} // namespace

AudioSystem& AudioSystem::Current() {
    return World::Current().Service<AudioSystem>();
}

AudioSystem::AudioSystem() : backend(std::make_unique<NullAudioBackend>()) {
    // Effects are shared resources: every Resources::Load<AudioClip>("Sounds/<Name>") gets the same clip.
    if (!Resources::HasLoader<AudioClip>()) {
        // The loader only notes name and path, so "Sounds/Button.ogg" becomes a clip named
        // "Button"; decoding waits for Prepare().
        Resources::RegisterLoader<AudioClip>(
            {".ogg", ".wav"}, [](const std::filesystem::path& file, std::string&) {
                return std::make_shared<AudioClip>(file.stem().string(), file, false);
            });
    }
}

AudioSystem::~AudioSystem() {
    Close();
}

bool AudioSystem::Open() {
    if (backend->IsDevice()) {
        return true;
    }
    // The recorder stays in place until the device has opened, so a failure leaves a working
    // backend.
    std::unique_ptr<AudioBackend> device = AudioDevice::Open();
    if (!device) {
        return false;
    }
    device->SetPaused(paused);
    backend = std::move(device);
    return true;
}

void AudioSystem::Close() {
    if (backend->IsDevice()) {
        // The assignment destroys the device backend, which stops its sounds and frees its decoded
        // data.
        backend = std::make_unique<NullAudioBackend>();
        backend->SetPaused(paused);
    }
}

NullAudioBackend* AudioSystem::Recorder() {
    return dynamic_cast<NullAudioBackend*>(backend.get());
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view name) {
    return Load(name, false);
}
std::shared_ptr<AudioClip> AudioSystem::LoadMusic(std::string_view name) {
    return Load(name, true);
}

std::shared_ptr<AudioClip> AudioSystem::Load(std::string_view name, bool streamed) {
    ++clipLoads;
    std::string text(name);
    std::string path = std::string(SOUNDS_FOLDER) + "/" + text;
    std::shared_ptr<AudioClip> clip;
    // Music goes around the Resources loader, which makes only unstreamed clips, so each call
    // builds a new clip object.
    if (streamed) {
        if (auto file = Resources::Find(path, {".ogg", ".wav"})) {
            clip = std::make_shared<AudioClip>(file->stem().string(), *file, true);
        }
    } else {
        clip = Resources::Load<AudioClip>(path);
    }
    if (!clip) {
        Log::Warning("Failed to load sound '" + text + "': no " + path + ".ogg or .wav in the assets.");
        return nullptr;
    }
    if (!backend->Prepare(*clip)) {
        return nullptr; // the backend said why
    }
    return clip;
}

void AudioSystem::SetPaused(bool value) {
    paused = value;
    backend->SetPaused(value);
}

int AudioSystem::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
    PlayRequest request;
    request.clip = &clip;
    // The id is used up even when the backend refuses the request, so ids can have gaps but never
    // repeat.
    request.voice = nextVoice++;
    request.volume = volume;
    request.pitch = pitch;
    request.loop = loop;
    request.paused = paused;
    return backend->Play(request) ? request.voice : 0;
}

void AudioSystem::Stop(int voice) {
    if (voice != 0) {
        backend->Stop(voice);
    }
}

bool AudioSystem::IsPlaying(int voice) const {
    return voice != 0 && backend->IsPlaying(voice);
}

void AudioSystem::SetVolume(int voice, float volume) {
    if (voice != 0) {
        backend->SetVolume(voice, volume);
    }
}

} // namespace engine
