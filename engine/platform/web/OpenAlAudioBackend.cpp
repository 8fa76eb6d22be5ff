/*
 * Plays clips through the browser's OpenAL: each file is decoded whole into a buffer on first use,
 * and a limited set of sources plays those buffers. Open makes the device and context before the
 * object exists, and the rest relies on that context being current. Play goes from BufferOf to
 * FreeSource and labels the source with the caller's voice number, by which Stop, IsPlaying and
 * SetVolume find it again. Voice 0 marks a free source.
 */
#include "engine/platform/web/OpenAlAudioBackend.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_NO_STDIO
#include <emscripten/emscripten.h>
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

struct Pcm {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
};

// Low byte first: the hex bytes 44 AC 00 00 give 44100. The top byte is widened before the shift
// because as an int it could run into the sign bit.
uint32_t Le32(const uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}
uint16_t Le16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

// 16-bit PCM WAV, mono or stereo; anything else is refused with the reason.
bool DecodeWav(const std::vector<uint8_t>& bytes, Pcm& pcm, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4)) {
        error = "not a WAV file";
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = Le32(bytes.data() + at + 4);
        const uint8_t* body = bytes.data() + at + 8;
        // Compared with the bytes left rather than added to the position, so a huge size cannot
        // wrap around. The loop condition keeps the subtraction from going below zero.
        if (size > bytes.size() - at - 8) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (Le16(body) != 1 || Le16(body + 14) != 16) {
                error = "only 16-bit PCM is played";
                return false;
            }
            pcm.channels = Le16(body + 2);
            pcm.rate = static_cast<int>(Le32(body + 4));
            haveFormat = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && haveFormat) {
            // Reached only after a format chunk; an earlier data chunk is skipped. Halving drops
            // an odd last byte, so a size of 5 yields 2 samples.
            pcm.samples.resize(size / 2);
            std::memcpy(pcm.samples.data(), body, pcm.samples.size() * 2);
            return pcm.channels == 1 || pcm.channels == 2 ? true : (error = "only mono and stereo", false);
        }
        // Chunks are padded to an even length that the size leaves out: a 5-byte chunk at 12 puts
        // the next at 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);
    }
    error = "no sound data";
    return false;
}

bool DecodeOgg(const std::vector<uint8_t>& bytes, Pcm& pcm, std::string& error) {
    short* output = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &pcm.channels,
                                          &pcm.rate, &output);
    if (frames < 0 || output == nullptr) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    // The count is per channel, so 1000 stereo frames copy 2000 samples. The decoder allocates the
    // output with malloc, hence the free before the channel check can return.
    pcm.samples.assign(output, output + static_cast<size_t>(frames) * static_cast<size_t>(pcm.channels));
    std::free(output);
    if (pcm.channels != 1 && pcm.channels != 2) {
        error = "only mono and stereo";
        return false;
    }
    return true;
}

// Browsers start a page's audio suspended and let it run only from within a user's gesture. Emscripten's
// OpenAL listens for the first touchstart, which browsers do not count as one, and only once; this listens
// (in the capture phase, before the canvas's own handlers) for every event that counts and resumes whenever
// the context is not running, also after the phone interrupted it. "Sound: the browser's audio is running."
// is logged each time it starts. Module.brelloAudio() reports the context's state and the sources playing
// (the browser test reads it).
// clang-format off
EM_JS(void, WatchAudioContext, (), {
    if (typeof AL === "undefined" || !AL.currentCtx || typeof document === "undefined") return;
    var context = AL.currentCtx;
    var audio = context.audioCtx;
    var resume = function() { if (audio.state !== "running") audio.resume(); };
    ["pointerup", "touchend", "mousedown", "keydown", "click"].forEach(function(name) {
        document.addEventListener(name, resume, true);
    });
    var report = function() {
        if (audio.state === "running") out("Sound: the browser's audio is running.");
    };
    audio.addEventListener("statechange", report);
    report();
    Module["brelloAudio"] = function() {
        var playing = 0;
        for (var id in context.sources) {
            if (context.sources[id].state === 0x1012 /* AL_PLAYING */) ++playing;
        }
        return { state: audio.state, playing: playing };
    };
});
// clang-format on

} // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        Log::Warning("Failed to open the sound device: the browser has no audio.");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        Log::Warning("Failed to open the sound device: no audio context.");
        // The context may exist even though making it current failed, so it is destroyed before
        // its device is closed.
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    // Needs the context to be current, as the script reads AL.currentCtx.
    WatchAudioContext();
    Log::Info("Opened the sound device: the browser's audio through OpenAL (it starts with the first tap).");
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context));
}

// Sources go first because OpenAL refuses to delete a buffer still attached to one. The context is
// then released before it is destroyed, and the device closes last.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    for (Source& source : sources) {
        alSourceStop(source.id);
        alDeleteSources(1, &source.id);
    }
    for (auto& [name, buffer] : buffers) {
        if (buffer != 0) {
            alDeleteBuffers(1, &buffer);
        }
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(static_cast<ALCdevice*>(device));
}

// Returns the clip's buffer, decoding on first use and keyed by file path, or 0 when it cannot be
// played.
unsigned OpenAlAudioBackend::BufferOf(const AudioClip& clip) {
    std::string key = clip.File().string();
    if (auto it = buffers.find(key); it != buffers.end()) {
        return it->second;
    }
    // The entry starts at 0 before anything is read, so the early returns below leave a remembered
    // failure: the file is not read, nor the warning logged, a second time.
    unsigned& buffer = buffers[key];
    auto bytes = Files::ReadBytes(clip.File());
    if (!bytes) {
        return 0; // Files logged why
    }
    Pcm pcm;
    std::string error;
    std::string extension = clip.File().extension().string();
    // Only an exact .wav extension picks the WAV reader; all else goes to the Ogg Vorbis decoder,
    // which refuses what it cannot read.
    bool ok = extension == ".wav" ? DecodeWav(*bytes, pcm, error) : DecodeOgg(*bytes, pcm, error);
    if (!ok) {
        Log::Warning("Failed to load sound '" + clip.Name() + "': " + error + ".");
        return 0;
    }
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Failed to load sound '" + clip.Name() + "': OpenAL refused its samples.");
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    return buffer;
}

bool OpenAlAudioBackend::Prepare(const AudioClip& clip) {
    return BufferOf(clip) != 0;
}

OpenAlAudioBackend::Source* OpenAlAudioBackend::SourceOf(int voice) {
    auto it =
        std::find_if(sources.begin(), sources.end(), [voice](const Source& s) { return s.voice == voice; });
    return it != sources.end() ? &*it : nullptr;
}

const OpenAlAudioBackend::Source* OpenAlAudioBackend::SourceOf(int voice) const {
    auto it =
        std::find_if(sources.begin(), sources.end(), [voice](const Source& s) { return s.voice == voice; });
    return it != sources.end() ? &*it : nullptr;
}

// A source whose sound ended is free again; new ones are made up to MAX_SOURCES.
OpenAlAudioBackend::Source* OpenAlAudioBackend::FreeSource() {
    for (Source& source : sources) {
        ALint state = AL_STOPPED;
        alGetSourcei(source.id, AL_SOURCE_STATE, &state);
        // A paused source is not free, since its sound will go on. Clearing the voice stops the
        // old number from finding the source once it plays something else.
        if (source.voice == 0 || state == AL_STOPPED || state == AL_INITIAL) {
            source.voice = 0;
            return &source;
        }
    }
    if (static_cast<int>(sources.size()) >= MAX_SOURCES) {
        return nullptr;
    }
    Source source;
    alGenSources(1, &source.id);
    if (alGetError() != AL_NO_ERROR) {
        return nullptr;
    }
    sources.push_back(source);
    return &sources.back();
}

bool OpenAlAudioBackend::Play(const PlayRequest& request) {
    if (request.clip == nullptr) {
        return false;
    }
    unsigned buffer = BufferOf(*request.clip);
    if (buffer == 0) {
        return false;
    }
    if (request.clip->IsStreamed()) {
        // Done after the buffer is known to be good, so a clip that fails to load leaves the music
        // running, and before FreeSource, so the stopped source can be reused. Streamed only marks
        // music here: its samples are loaded whole like the rest.
        for (Source& other : sources) {
            if (other.streamed && other.voice != 0) {
                alSourceStop(other.id); // one piece of music at a time
                other.voice = 0;
            }
        }
    }
    Source* source = FreeSource();
    if (source == nullptr) {
        Log::Warning("Failed to play sound '" + request.clip->Name() + "': all " +
                     std::to_string(MAX_SOURCES) + " sources are busy.");
        return false;
    }
    alSourcei(source->id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source->id, AL_GAIN, std::clamp(request.volume, 0.0f, 1.0f));
    alSourcef(source->id, AL_PITCH, std::clamp(request.pitch, 0.25f, 4.0f));
    alSourcei(source->id, AL_LOOPING, request.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source->id);
    // Started and then paused, because SetPaused resumes only sources in the paused state; one
    // never started would stay silent.
    if (request.paused || paused) {
        alSourcePause(source->id);
    }
    source->voice = request.voice;
    source->streamed = request.clip->IsStreamed();
    return true;
}

void OpenAlAudioBackend::Stop(int voice) {
    if (Source* source = SourceOf(voice)) {
        alSourceStop(source->id);
        source->voice = 0;
    }
}

bool OpenAlAudioBackend::IsPlaying(int voice) const {
    const Source* source = SourceOf(voice);
    if (source == nullptr) {
        return false;
    }
    // An ended sound keeps its voice until FreeSource reuses the source, so the state has to be
    // asked too.
    ALint state = AL_STOPPED;
    alGetSourcei(source->id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED; // paused with the app, still under way
}

void OpenAlAudioBackend::SetVolume(int voice, float volume) {
    if (Source* source = SourceOf(voice)) {
        alSourcef(source->id, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    }
}

void OpenAlAudioBackend::SetPaused(bool value) {
    // Remembered so that Play can hold back sounds started during the pause.
    paused = value;
    for (Source& source : sources) {
        if (source.voice == 0) {
            continue;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(source.id, AL_SOURCE_STATE, &state);
        // Only matching states change: alSourcePlay on a sound that already ended would start it
        // again from the beginning.
        if (value && state == AL_PLAYING) {
            alSourcePause(source.id);
        } else if (!value && state == AL_PAUSED) {
            alSourcePlay(source.id);
        }
    }
}

} // namespace engine
