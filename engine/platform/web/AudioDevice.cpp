/*
 * Makes OpenAL the sound backend that AudioDevice opens on the web.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/platform/web/OpenAlAudioBackend.h"

namespace engine {

std::unique_ptr<AudioBackend> AudioDevice::Open() {
    return OpenAlAudioBackend::Open();
}

} // namespace engine
