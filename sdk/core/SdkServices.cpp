/*
 * Reaches the current world's set of services and picks the backend for each from the settings.
 */
#include "sdk/core/SdkServices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <string>

namespace sdk {

SdkServices& SdkServices::Current() {
    return engine::World::Current().Service<SdkServices>();
}

// An entry in "sdkBackends" beats the general "sdkBackend": with "null" in general and {"push":
// "desktop"}, push gets Desktop and the others Null. An entry that is not a string is ignored.
SdkBackend SdkServices::BackendOf(std::string_view service) const {
    std::string name = config.GetString("sdkBackend", "desktop");
    const nlohmann::json& perService = config.Get("sdkBackends");
    if (perService.is_object() && perService.contains(service) &&
        perService[std::string(service)].is_string()) {
        name = perService[std::string(service)].get<std::string>();
    }
    if (name == "null") {
        return SdkBackend::Null;
    }
    if (name != "desktop") {
        engine::Log::Error("Failed to choose the implementation of '" + std::string(service) +
                           "': unknown backend '" + name + "', using the desktop one.");
    }
    return SdkBackend::Desktop;
}

} // namespace sdk
