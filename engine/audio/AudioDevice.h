// Opens the platform's sound device as an audio backend: SDL_mixer on the desktop (engine/platform/sdl), the
// browser's Web Audio through OpenAL on the web (engine/platform/web). The build picks the source.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine {

class AudioDevice {
public:
    // The device, or nullptr (logged) when it cannot be opened.
    static std::unique_ptr<AudioBackend> Open();
};

} // namespace engine
