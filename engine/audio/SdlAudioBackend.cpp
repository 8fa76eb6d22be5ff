#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/PitchResampler.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool deviceOpen = false;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::string KeyOf(const AudioClip& clip) {
    return (clip.IsStreamed() ? "stream:" : "chunk:") + clip.File().string();
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (deviceOpen) {
        Log::Warning("Failed to open 'sound device': it is already open.");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Failed to open 'sound device': ") + SDL_GetError() + ".");
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warning(std::string("Failed to load 'Ogg Vorbis decoder': ") + Mix_GetError() + ".");
    }
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Failed to open 'sound device': ") + Mix_GetError() + ".");
        Mix_Quit();
        // The audio subsystem stays up until SDL quits: closing it now waits for SDL's device watcher to
        // wake (100 ms with ALSA), all of it spent before the first frame on a machine without sound.
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(START_CHANNELS);
    deviceOpen = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Opened the sound device: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) +
              " channels, driver '" + (driver != nullptr ? driver : "?") + "'.");
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(format, channels));
}

SdlAudioBackend::SdlAudioBackend(unsigned short format, int channels)
    : format(format), deviceChannels(channels), channelVoice(START_CHANNELS, 0) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [key, sound] : decoded) {
        for (auto& [pitchKey, copy] : sound.pitched) {
            Mix_FreeChunk(copy.chunk); // the samples are ours (quick-loaded): only the chunk is freed
        }
        if (sound.chunk != nullptr) {
            Mix_FreeChunk(sound.chunk);
        }
        if (sound.music != nullptr) {
            Mix_FreeMusic(sound.music);
        }
    }
    decoded.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

SdlAudioBackend::Decoded* SdlAudioBackend::Find(const AudioClip& clip) {
    std::string key = KeyOf(clip);
    if (auto it = decoded.find(key); it != decoded.end()) {
        return it->second.chunk != nullptr || it->second.music != nullptr ? &it->second : nullptr;
    }
    // A file that fails to decode is remembered as such and not read again.
    Decoded& sound = decoded[key];
    std::string file = clip.File().string();
    if (clip.IsStreamed()) {
        sound.music = Mix_LoadMUS(file.c_str());
    } else {
        sound.chunk = Mix_LoadWAV(file.c_str());
    }
    if (sound.chunk == nullptr && sound.music == nullptr) {
        Log::Warning("Failed to load sound '" + clip.Name() + "': " + Mix_GetError() + ".");
        return nullptr;
    }
    return &sound;
}

bool SdlAudioBackend::Prepare(const AudioClip& clip) {
    return Find(clip) != nullptr;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip, Decoded& sound, float pitch) {
    int key = PitchResampler::PitchKey(pitch);
    if (key == 100) {
        return sound.chunk;
    }
    if (auto it = sound.pitched.find(key); it != sound.pitched.end()) {
        return it->second.chunk;
    }
    if (format != AUDIO_S16SYS) {
        if (!warnedPitch) {
            warnedPitch = true;
            Log::Warning("Failed to change the pitch of '" + clip.Name() +
                         "': the sound device does not use 16-bit samples; sounds play at their own pitch.");
        }
        return sound.chunk;
    }
    const auto* samples = reinterpret_cast<const int16_t*>(sound.chunk->abuf);
    Pitched copy;
    copy.samples = PitchResampler::Resample(
        std::span<const int16_t>(samples, sound.chunk->alen / sizeof(int16_t)), deviceChannels, pitch);
    if (copy.samples.empty()) {
        return sound.chunk;
    }
    copy.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.samples.data()),
                                   static_cast<Uint32>(copy.samples.size() * sizeof(int16_t)));
    if (copy.chunk == nullptr) {
        return sound.chunk;
    }
    copy.chunk->volume = sound.chunk->volume;
    // The vector's buffer does not move when the entry is moved into the map, so the chunk stays valid.
    return sound.pitched.emplace(key, std::move(copy)).first->second.chunk;
}

int SdlAudioBackend::FreeChannel() {
    int count = static_cast<int>(channelVoice.size());
    for (int channel = 0; channel < count; ++channel) {
        if (Mix_Playing(channel) == 0) { // paused channels count as playing
            return channel;
        }
    }
    if (count >= MAX_CHANNELS) {
        return -1;
    }
    int grown = std::min(MAX_CHANNELS, count * 2);
    Mix_AllocateChannels(grown);
    channelVoice.resize(static_cast<size_t>(grown), 0);
    return count;
}

int SdlAudioBackend::ChannelOf(int voice) const {
    for (size_t channel = 0; channel < channelVoice.size(); ++channel) {
        if (channelVoice[channel] == voice) {
            return static_cast<int>(channel);
        }
    }
    return -1;
}

bool SdlAudioBackend::PlayMusic(const PlayRequest& request, Mix_Music* music) {
    // Silent until paused (when the global pause is on), so not a sample slips out.
    Mix_VolumeMusic(0);
    if (Mix_PlayMusic(music, request.loop ? -1 : 1) != 0) {
        Log::Warning("Failed to play sound '" + request.clip->Name() + "': " + Mix_GetError() + ".");
        return false;
    }
    if (request.paused) {
        Mix_PauseMusic();
    }
    Mix_VolumeMusic(MixerVolume(request.volume));
    musicVoice = request.voice;
    return true;
}

bool SdlAudioBackend::Play(const PlayRequest& request) {
    if (request.clip == nullptr) {
        return false;
    }
    Decoded* sound = Find(*request.clip);
    if (sound == nullptr) {
        return false;
    }
    if (sound->music != nullptr) {
        return PlayMusic(request, sound->music);
    }
    int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("Failed to play sound '" + request.clip->Name() + "': all " +
                     std::to_string(MAX_CHANNELS) + " channels are busy.");
        return false;
    }
    Mix_Chunk* chunk = ChunkFor(*request.clip, *sound, request.pitch);
    Mix_Volume(channel, 0);
    if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
        Log::Warning("Failed to play sound '" + request.clip->Name() + "': " + Mix_GetError() + ".");
        return false;
    }
    if (request.paused) {
        Mix_Pause(channel);
    }
    Mix_Volume(channel, MixerVolume(request.volume));
    channelVoice[static_cast<size_t>(channel)] = request.voice;
    return true;
}

void SdlAudioBackend::Stop(int voice) {
    if (musicVoice != 0 && voice == musicVoice) {
        Mix_HaltMusic();
        musicVoice = 0;
        return;
    }
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoice[static_cast<size_t>(channel)] = 0;
    }
}

bool SdlAudioBackend::IsPlaying(int voice) const {
    if (musicVoice != 0 && voice == musicVoice) {
        return Mix_PlayingMusic() != 0;
    }
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    if (musicVoice != 0 && voice == musicVoice) {
        Mix_VolumeMusic(MixerVolume(volume));
    } else if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

void SdlAudioBackend::SetPaused(bool value) {
    if (value) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

} // namespace engine
