// Sound in the browser: emscripten's OpenAL, which plays through the page's Web Audio context. Clips are
// decoded whole when first played (Ogg Vorbis through stb_vorbis, 16-bit PCM WAV) into one buffer each;
// voices play on a pool of sources (up to MAX_SOURCES at once), with OpenAL's own gain, pitch and looping. A
// streamed clip (music) is decoded whole too, and only one plays at a time, as on the desktop. Browsers keep
// the audio context suspended until the player first touches the page; emscripten resumes it then. Made by
// AudioDevice::Open on the web; one device per page.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class OpenAlAudioBackend final : public AudioBackend {
public:
    static constexpr int MAX_SOURCES = 32;

    // Opens the device, or returns nullptr (logged) when the browser has no audio.
    static std::unique_ptr<OpenAlAudioBackend> Open();
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    bool IsDevice() const override { return true; }
    bool Prepare(const AudioClip& clip) override;
    bool Play(const PlayRequest& request) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(bool value) override;

private:
    struct Source {
        unsigned id = 0;
        int voice = 0; // 0: free
        bool streamed = false;
    };
    OpenAlAudioBackend(void* device, void* context) : device(device), context(context) {}
    // The clip's buffer (0 when the file does not decode, remembered so it is not read again).
    unsigned BufferOf(const AudioClip& clip);
    Source* SourceOf(int voice);
    const Source* SourceOf(int voice) const;
    Source* FreeSource();

    void* device;
    void* context;
    std::map<std::string, unsigned> buffers;
    std::vector<Source> sources;
    bool paused = false;
};

} // namespace engine
