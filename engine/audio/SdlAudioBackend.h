// Sound through SDL2_mixer: effects are decoded whole into the device's format and mixed on channels, so any
// number overlap (up to MAX_CHANNELS); streamed clips (music) play through the mixer's one music stream. The
// mixer has no pitch, so an effect asked for at another pitch is resampled once (PitchResampler) and the copy
// is kept with the clip. Decoded sounds stay until the device closes (the game's clip set is small and
// fixed). Made by AudioSystem::Open; there is one device per process. SDL2_mixer and its decoders are opened
// then (engine/core/SharedLibrary.h), not at start: without the library the game runs silent.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SharedLibrary;

class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int START_CHANNELS = 32;
    static constexpr int MAX_CHANNELS = 128;

    // Opens the device, or returns nullptr (logged) when it cannot.
    static std::unique_ptr<SdlAudioBackend> Open();
    // SDL2_mixer, opened by the first Open() (tests point it at a missing file).
    static SharedLibrary& Library();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool IsDevice() const override { return true; }
    bool Prepare(const AudioClip& clip) override;
    bool Play(const PlayRequest& request) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(bool value) override;

private:
    struct Pitched {
        std::vector<int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        std::map<int, Pitched> pitched; // by PitchResampler::PitchKey
    };

    SdlAudioBackend(unsigned short format, int channels);
    Decoded* Find(const AudioClip& clip);
    Mix_Chunk* ChunkFor(const AudioClip& clip, Decoded& decoded, float pitch);
    int FreeChannel();
    int ChannelOf(int voice) const;
    bool PlayMusic(const PlayRequest& request, Mix_Music* music);

    unsigned short format;
    int deviceChannels;
    std::map<std::string, Decoded> decoded; // by file, and whether streamed
    std::vector<int> channelVoice;          // voice of each mixer channel, 0 when none
    int musicVoice = 0;
    bool warnedPitch = false;
};

} // namespace engine
