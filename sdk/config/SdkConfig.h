// The settings of the outside services: cloud address, tokens, ad unit ids, probe and privacy addresses.
// Read from the built-in assets/config/sdk.json, then the file given with --config, then single values from
// the command line (--cloud URL, --reachability online|offline|auto, --ads-fill F, --ads-delay SECONDS).
// Nothing of this is written into code. Each world has its own, owned by its SdkServices (which also picks
// the services' implementations from it); Instance() is the current world's.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
struct AppOptions;
}

namespace sdk {

class SdkConfig {
public:
    static SdkConfig& Instance();

    // Loads the built-in file and applies the overrides of the command line. Safe to call again.
    void Configure(const engine::AppOptions* options);

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    double GetNumber(const std::string& key, double fallback = 0.0) const;
    // The strings of an array setting (other members skipped); empty when missing or not an array.
    std::vector<std::string> GetList(const std::string& key) const;
    // The raw value (null when absent).
    const nlohmann::json& Get(const std::string& key) const;
    void Set(const std::string& key, nlohmann::json value);

    // The cloud's base address with a trailing '/': an address without a scheme is a folder of the assets.
    std::string CloudBase() const;

private:
    nlohmann::json values = nlohmann::json::object();
    bool configured = false;
    void EnsureConfigured() const;
    void ApplyNumberOption(const engine::AppOptions& options, const char* option, const char* key, double low,
                           double high);
};

} // namespace sdk
