/*
 * Opens the SDL audio backend as this platform's audio device.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SdlAudioBackend.h"

namespace engine {

std::unique_ptr<AudioBackend> AudioDevice::Open() {
    return SdlAudioBackend::Open();
}

} // namespace engine
