// The outside services of one world (analytics, cloud, reachability ...), owned here and made on first use.
// Which implementation a service gets is decided in this one place, from the service settings (SdkConfig):
//   "sdkBackend": "desktop" | "null"                  every service (default "desktop")
//   "sdkBackends": {"<service name>": "null", ...}    one service
// and the implementation of each backend comes from the service's own Create, all of which live in
// sdk/SdkFactory.cpp: an Android build swaps that one file. Game code never names an implementation: it calls
// the interface's static facade (EventAnalytics::Instance(), Reachability::IsReachable() ...), which reaches
// the current world's SdkServices. Tests may Install a service of their own before its first use.
#pragma once

#include "engine/core/WorldService.h"
#include "sdk/config/SdkConfig.h"
#include "sdk/core/SdkService.h"

#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace sdk {

class SdkServices : public engine::WorldService {
public:
    // The current world's services.
    static SdkServices& Current();

    SdkConfig& Config() { return config; }
    // The backend the settings pick for the service named `service` (its SERVICE_NAME).
    SdkBackend BackendOf(std::string_view service) const;

    // The service T (an interface with SERVICE_NAME and Create(SdkBackend)), made on first use.
    template <class T> T& Get();
    // Puts `service` in place of T's implementation (a test's fake, say); the previous one is destroyed.
    template <class T> T& Install(std::unique_ptr<T> service);

private:
    SdkConfig config;
    std::unordered_map<std::type_index, std::unique_ptr<SdkService>> services;
};

template <class T> T& SdkServices::Get() {
    static_assert(std::is_base_of_v<SdkService, T>, "an sdk service derives from SdkService");
    if (auto it = services.find(std::type_index(typeid(T))); it != services.end()) {
        return static_cast<T&>(*it->second);
    }
    return Install<T>(T::Create(BackendOf(T::SERVICE_NAME)));
}

template <class T> T& SdkServices::Install(std::unique_ptr<T> service) {
    T& installed = *service;
    services[std::type_index(typeid(T))] = std::move(service);
    return installed;
}

} // namespace sdk
