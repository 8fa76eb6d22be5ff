#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> AudioDevice::Open() {
    Log::Warning("Failed to open the sound device: the web build plays no sound yet.");
    return nullptr;
}

} // namespace engine
