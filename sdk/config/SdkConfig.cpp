/*
 * Builds one JSON object of settings from layers and answers typed lookups in it. Configure starts
 * from an empty object and lays the built-in file, the extra file and then the command-line values
 * over it, so a later layer wins. Lookups and Set load the built-in file by themselves if
 * Configure has not run yet. A later Configure starts over and drops what Set had stored.
 */
#include "sdk/config/SdkConfig.h"

#include "engine/core/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "sdk/core/SdkServices.h"

#include <cstdlib>

namespace sdk {
namespace {

// The merge is shallow: a nested object in `from` replaces the whole one in `into`. Merging
// {"sdkBackends": {"push": "null"}} over {"sdkBackends": {"haptics": "null"}} leaves only the push
// entry. A `from` that is not an object changes nothing.
void Merge(nlohmann::json& into, const nlohmann::json& from) {
    if (from.is_object()) {
        for (auto& [key, value] : from.items()) {
            into[key] = value;
        }
    }
}

} // namespace

void SdkConfig::ApplyNumberOption(const engine::AppOptions& options, const char* option, const char* key,
                                  double low, double high) {
    std::string text = options.Extra(option);
    if (text.empty()) {
        return;
    }
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "abc" leaves `end` at the start and "0.5x" leaves it on the
    // 'x'. The range test is negated so that NaN, which fails every comparison, is refused too.
    if (end == text.c_str() || *end != '\0' || !(value >= low && value <= high)) {
        engine::Log::Warning("Failed to read option '--" + std::string(option) + "': '" + text +
                             "' is no number from " + engine::Json::Dump(nlohmann::json(low)) + " to " +
                             engine::Json::Dump(nlohmann::json(high)) + ".");
        return;
    }
    values[key] = value;
}

SdkConfig& SdkConfig::Instance() {
    return SdkServices::Current().Config();
}

void SdkConfig::Configure(const engine::AppOptions* options) {
    values = nlohmann::json::object();
    if (auto built = engine::Json::ReadFile(engine::Paths::AssetsDir() / "config" / "sdk.json")) {
        Merge(values, *built);
    }
    if (options != nullptr) {
        if (!options->configFile.empty()) {
            if (auto extra = engine::Json::ReadFile(options->configFile)) {
                Merge(values, *extra);
            }
        }
        ApplyNumberOption(*options, "ads-fill", "adFillRate", 0.0, 1.0);
        ApplyNumberOption(*options, "ads-delay", "adLoadDelaySeconds", 0.0, 3600.0);
        for (const char* key : {"cloud", "reachability"}) {
            std::string value = options->Extra(key);
            if (!value.empty()) {
                // --cloud is stored under "cloudAddress", the key CloudBase reads; --reachability
                // keeps its own name.
                values[std::string(key) == "cloud" ? "cloudAddress" : key] = value;
            }
        }
        // A run without a window opens no browser window either: the address is only recorded.
        if (options->headless) {
            values["browserCommand"] = "";
        }
    }
    configured = true;
}

void SdkConfig::EnsureConfigured() const {
    // Lets the const lookups load on first use. The cast relies on the SdkConfig object itself not
    // being declared const.
    if (!configured) {
        const_cast<SdkConfig*>(this)->Configure(nullptr);
    }
}

std::string SdkConfig::GetString(const std::string& key, const std::string& fallback) const {
    EnsureConfigured();
    return engine::Json::Get(values, key, fallback);
}

double SdkConfig::GetNumber(const std::string& key, double fallback) const {
    EnsureConfigured();
    return engine::Json::Get(values, key, fallback);
}

const nlohmann::json& SdkConfig::Get(const std::string& key) const {
    // Static, so the reference handed out for a missing key stays valid. A reference to a found
    // value points into `values` and must not be kept across Configure.
    static const nlohmann::json none;
    EnsureConfigured();
    auto it = values.find(key);
    return it != values.end() ? *it : none;
}

std::vector<std::string> SdkConfig::GetList(const std::string& key) const {
    EnsureConfigured();
    std::vector<std::string> list;
    auto it = values.find(key);
    if (it != values.end() && it->is_array()) {
        for (const auto& item : *it) {
            if (item.is_string()) {
                list.push_back(item.get<std::string>());
            }
        }
    }
    return list;
}

void SdkConfig::Set(const std::string& key, nlohmann::json value) {
    // Must come first: otherwise the next lookup would run Configure and wipe the value set here.
    EnsureConfigured();
    values[key] = std::move(value);
}

std::string SdkConfig::CloudBase() const {
    std::string address = GetString("cloudAddress", "Cloud");
    if (address.find("://") == std::string::npos) {
        address = "file://" +
                  std::filesystem::absolute(engine::Paths::AssetsDir() / address).lexically_normal().string();
    }
    if (address.back() != '/') {
        address += '/';
    }
    return address;
}

} // namespace sdk
