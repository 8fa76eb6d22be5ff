/*
 * Plays clips through SDL_mixer, whose functions are bound at run time from a shared library.
 * Open() probes for a device, binds the library and opens the mixer; after that Play() decodes a
 * clip through Find(), which caches by file, and sends it either to the single music stream or to
 * a free channel. A table with one entry per channel, plus one music voice, ties voice ids to what
 * the mixer plays. Pitched copies of effects are made on demand and cached beside the original
 * sound.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/PitchResampler.h"
#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

#ifndef BRELLO_MIXER_LIBRARY
// A build can define the macro itself to load the mixer under another file name.
#define BRELLO_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

namespace engine {
namespace {

// The mixer has one device per process, so a second backend is refused until the destructor clears
// this flag.
bool deviceOpen = false;

// The SDL2_mixer functions the device calls (the oldest 2.x forms: Mix_LoadWAV_RW, Mix_PlayChannelTimed).
struct MixerApi {
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
};

// Bound at the first Open(); the functions stay valid for the process (the library is never closed).
const MixerApi* mix = nullptr;

// Binds all or nothing: `mix` is set only once every function was found, so code that holds a
// non-null `mix` can call any entry without checking it. Later calls return the same table.
const MixerApi* Mixer() {
    static MixerApi api;
    SharedLibrary& library = SdlAudioBackend::Library();
    if (!library.Open()) {
        return nullptr;
    }
    if (mix == nullptr) {
        bool ok =
            library.Bind(api.Init, "Mix_Init") && library.Bind(api.Quit, "Mix_Quit") &&
            library.Bind(api.OpenAudio, "Mix_OpenAudio") && library.Bind(api.CloseAudio, "Mix_CloseAudio") &&
            library.Bind(api.QuerySpec, "Mix_QuerySpec") &&
            library.Bind(api.AllocateChannels, "Mix_AllocateChannels") &&
            library.Bind(api.HaltChannel, "Mix_HaltChannel") &&
            library.Bind(api.HaltMusic, "Mix_HaltMusic") && library.Bind(api.FreeChunk, "Mix_FreeChunk") &&
            library.Bind(api.FreeMusic, "Mix_FreeMusic") && library.Bind(api.LoadMUS, "Mix_LoadMUS") &&
            library.Bind(api.LoadWAV_RW, "Mix_LoadWAV_RW") &&
            library.Bind(api.QuickLoad_RAW, "Mix_QuickLoad_RAW") &&
            library.Bind(api.Playing, "Mix_Playing") && library.Bind(api.PlayingMusic, "Mix_PlayingMusic") &&
            library.Bind(api.VolumeMusic, "Mix_VolumeMusic") &&
            library.Bind(api.PlayMusic, "Mix_PlayMusic") && library.Bind(api.PauseMusic, "Mix_PauseMusic") &&
            library.Bind(api.ResumeMusic, "Mix_ResumeMusic") &&
            library.Bind(api.PlayChannelTimed, "Mix_PlayChannelTimed") &&
            library.Bind(api.Pause, "Mix_Pause") && library.Bind(api.Resume, "Mix_Resume") &&
            library.Bind(api.Volume, "Mix_Volume");
        if (!ok) {
            library.Fail(library.Error());
            return nullptr;
        }
        mix = &api;
    }
    return mix;
}

// With the mixer's maximum of 128, a volume of 0.5 becomes 64. Values above 1 end at the maximum.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The prefix keeps a file loaded both as music and as an effect in two entries, because the mixer
// needs a different object for each.
std::string KeyOf(const AudioClip& clip) {
    return (clip.IsStreamed() ? "stream:" : "chunk:") + clip.File().string();
}

} // namespace

SharedLibrary& SdlAudioBackend::Library() {
    static SharedLibrary library(BRELLO_MIXER_LIBRARY, "sound");
    return library;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (deviceOpen) {
        Log::Warning("Failed to open 'sound device': it is already open.");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Failed to open 'sound device': ") + SDL_GetError() + ".");
        return nullptr;
    }
    // A machine without a device to play on (a server, a test box) does not map SDL_mixer and its decoders
    // at all: the default device is tried first, then closed again for the mixer to open.
    SDL_AudioSpec wanted{};
    wanted.freq = FREQUENCY;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    // Any format the device offers will do, as the probe only asks whether one opens; no sound is
    // sent to it.
    SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (probe == 0) {
        // The audio subsystem stays up, as below.
        Log::Warning(std::string("Failed to open 'sound device': ") + SDL_GetError() + ".");
        return nullptr;
    }
    SDL_CloseAudioDevice(probe);
    if (Mixer() == nullptr) {
        // The audio subsystem stays up, as below. The library logged why; the game runs silent.
        return nullptr;
    }
    // Init returns the decoders that are ready. Without Ogg support the device still opens, since
    // WAV files can play. Mix_GetError is a macro for SDL_GetError, which is why it is called
    // directly and not through the table.
    if ((mix->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warning(std::string("Failed to load 'Ogg Vorbis decoder': ") + Mix_GetError() + ".");
    }
    if (mix->OpenAudio(FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("Failed to open 'sound device': ") + Mix_GetError() + ".");
        // Undoes the Init above; `mix` itself stays bound for a later attempt.
        mix->Quit();
        // The audio subsystem stays up until SDL quits: closing it now waits for SDL's device watcher to
        // wake (100 ms with ALSA), all of it spent before the first frame on a machine without sound.
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may run at other settings than those asked for. The real format and channel count
    // are kept because ChunkFor() reads decoded samples in that layout.
    mix->QuerySpec(&frequency, &format, &channels);
    mix->AllocateChannels(START_CHANNELS);
    deviceOpen = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Opened the sound device: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) +
              " channels, driver '" + (driver != nullptr ? driver : "?") + "'.");
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(format, channels));
}

// `channelVoice` is indexed by mixer channel, and 0 marks a channel with no voice. Its size must
// match the number of channels allocated in the mixer, here START_CHANNELS.
SdlAudioBackend::SdlAudioBackend(unsigned short format, int channels)
    : format(format), deviceChannels(channels), channelVoice(START_CHANNELS, 0) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Everything is halted first (-1 means all channels), so the mixer reads no sample that is
    // about to be freed.
    mix->HaltChannel(-1);
    mix->HaltMusic();
    for (auto& [key, sound] : decoded) {
        for (auto& [pitchKey, copy] : sound.pitched) {
            mix->FreeChunk(copy.chunk); // the samples are ours (quick-loaded): only the chunk is freed
        }
        // An entry whose file failed to decode has neither a chunk nor music.
        if (sound.chunk != nullptr) {
            mix->FreeChunk(sound.chunk);
        }
        if (sound.music != nullptr) {
            mix->FreeMusic(sound.music);
        }
    }
    // Drops the pitched sample buffers, which had to outlast the chunks pointing into them. The
    // mixer closes after its chunks and music are freed, and SDL's audio subsystem goes last.
    decoded.clear();
    mix->CloseAudio();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

// Returns the cached sound or decodes it on first use. The result belongs to `decoded`, so callers
// must not free it; nullptr means the file cannot be played.
SdlAudioBackend::Decoded* SdlAudioBackend::Find(const AudioClip& clip) {
    std::string key = KeyOf(clip);
    if (auto it = decoded.find(key); it != decoded.end()) {
        return it->second.chunk != nullptr || it->second.music != nullptr ? &it->second : nullptr;
    }
    // A file that fails to decode is remembered as such and not read again.
    Decoded& sound = decoded[key];
    std::string file = clip.File().string();
    if (clip.IsStreamed()) {
        sound.music = mix->LoadMUS(file.c_str());
    } else {
        // The final 1 makes the mixer close the file handle. A missing file gives a null handle,
        // which the mixer reports as a failed load.
        sound.chunk = mix->LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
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

// Picks the chunk to play at a pitch, making and caching a copy the first time. Whenever no copy
// can be made it falls back to the original chunk, so the sound still plays, only at its own
// pitch. The returned chunk stays owned by `sound`.
Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip, Decoded& sound, float pitch) {
    int key = PitchResampler::PitchKey(pitch);
    // Key 100 is pitch 1.0 to the nearest hundredth, so a pitch of 1.004 also plays the original
    // without a copy.
    if (key == 100) {
        return sound.chunk;
    }
    if (auto it = sound.pitched.find(key); it != sound.pitched.end()) {
        return it->second.chunk;
    }
    // The mixer converts chunks to the device's format when it loads them, so the device format
    // tells whether the bytes can be read as 16-bit samples.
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
    // `alen` counts bytes: 17640 bytes are 8820 samples or 4410 stereo frames, and pitch 2.0 turns
    // them into 2205 frames.
    copy.samples = PitchResampler::Resample(
        std::span<const int16_t>(samples, sound.chunk->alen / sizeof(int16_t)), deviceChannels, pitch);
    if (copy.samples.empty()) {
        return sound.chunk;
    }
    // The mixer keeps a pointer to these samples and does not copy them, so the vector is stored
    // with the chunk and must not be resized afterwards.
    copy.chunk = mix->QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.samples.data()),
                                    static_cast<Uint32>(copy.samples.size() * sizeof(int16_t)));
    if (copy.chunk == nullptr) {
        return sound.chunk;
    }
    // A quick-loaded chunk starts at full volume, so it takes over the original's.
    copy.chunk->volume = sound.chunk->volume;
    // The vector's buffer does not move when the entry is moved into the map, so the chunk stays valid.
    return sound.pitched.emplace(key, std::move(copy)).first->second.chunk;
}

// Returns the lowest idle channel. When all are busy it doubles their number up to MAX_CHANNELS,
// and at that limit returns -1. For example, 16 busy channels grow to 32 if the limit allows, and
// channel 16 is returned.
int SdlAudioBackend::FreeChannel() {
    int count = static_cast<int>(channelVoice.size());
    for (int channel = 0; channel < count; ++channel) {
        if (mix->Playing(channel) == 0) { // paused channels count as playing
            return channel;
        }
    }
    if (count >= MAX_CHANNELS) {
        return -1;
    }
    int grown = std::min(MAX_CHANNELS, count * 2);
    // The mixer and `channelVoice` must grow together, since the index of one is used for the
    // other.
    mix->AllocateChannels(grown);
    channelVoice.resize(static_cast<size_t>(grown), 0);
    return count;
}

// A finished sound keeps its entry until the channel is reused, so a match does not mean it still
// plays. Voice 0 would match a channel without a voice; AudioSystem never passes it on.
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
    mix->VolumeMusic(0);
    // For music, 1 plays the track once and -1 repeats it without end. Starting a track replaces
    // the one before it.
    if (mix->PlayMusic(music, request.loop ? -1 : 1) != 0) {
        Log::Warning("Failed to play sound '" + request.clip->Name() + "': " + Mix_GetError() + ".");
        return false;
    }
    if (request.paused) {
        mix->PauseMusic();
    }
    mix->VolumeMusic(MixerVolume(request.volume));
    // The previous track's id no longer matches from here on, so its owner cannot stop or change
    // the new one.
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
    // Music uses the mixer's separate stream and takes no channel; the requested pitch is not
    // applied to it.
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
    // The mixer runs on its own thread and may mix the channel as soon as it starts. It therefore
    // stays silent until a global pause has been applied, and only then gets its real volume.
    mix->Volume(channel, 0);
    // Here the count is of repeats, unlike for music: 0 plays once and -1 loops forever. The last
    // -1 sets no time limit.
    if (mix->PlayChannelTimed(channel, chunk, request.loop ? -1 : 0, -1) < 0) {
        Log::Warning("Failed to play sound '" + request.clip->Name() + "': " + Mix_GetError() + ".");
        return false;
    }
    if (request.paused) {
        mix->Pause(channel);
    }
    mix->Volume(channel, MixerVolume(request.volume));
    // Overwrites the id of the sound that ended here, so a late Stop() for that id finds no
    // channel and leaves the new sound alone.
    channelVoice[static_cast<size_t>(channel)] = request.voice;
    return true;
}

void SdlAudioBackend::Stop(int voice) {
    if (musicVoice != 0 && voice == musicVoice) {
        mix->HaltMusic();
        musicVoice = 0;
        return;
    }
    if (int channel = ChannelOf(voice); channel >= 0) {
        mix->HaltChannel(channel);
        // Clearing the entry makes a second stop of the same voice do nothing.
        channelVoice[static_cast<size_t>(channel)] = 0;
    }
}

// Paused music and channels count as playing, so a global pause does not make sounds look
// finished.
bool SdlAudioBackend::IsPlaying(int voice) const {
    if (musicVoice != 0 && voice == musicVoice) {
        return mix->PlayingMusic() != 0;
    }
    int channel = ChannelOf(voice);
    return channel >= 0 && mix->Playing(channel) != 0;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    if (musicVoice != 0 && voice == musicVoice) {
        mix->VolumeMusic(MixerVolume(volume));
    } else if (int channel = ChannelOf(voice); channel >= 0) {
        mix->Volume(channel, MixerVolume(volume));
    }
}

// Acts on what is playing now, with -1 for all channels. Sounds started during the pause are
// paused by Play() and PlayMusic() through the request, and the resume here wakes them too.
void SdlAudioBackend::SetPaused(bool value) {
    if (value) {
        mix->Pause(-1);
        mix->PauseMusic();
    } else {
        mix->Resume(-1);
        mix->ResumeMusic();
    }
}

} // namespace engine
