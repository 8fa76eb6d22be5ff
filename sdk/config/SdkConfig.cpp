#include "sdk/config/SdkConfig.h"

#include "engine/app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "sdk/core/SdkServices.h"

namespace sdk {
namespace {

void Merge(nlohmann::json& into, const nlohmann::json& from) {
    if (from.is_object()) {
        for (auto& [key, value] : from.items()) {
            into[key] = value;
        }
    }
}

} // namespace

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
        for (const char* key : {"cloud", "reachability"}) {
            std::string value = options->Extra(key);
            if (!value.empty()) {
                values[std::string(key) == "cloud" ? "cloudAddress" : key] = value;
            }
        }
    }
    configured = true;
}

void SdkConfig::EnsureConfigured() const {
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
    static const nlohmann::json none;
    EnsureConfigured();
    auto it = values.find(key);
    return it != values.end() ? *it : none;
}

void SdkConfig::Set(const std::string& key, nlohmann::json value) {
    EnsureConfigured();
    values[key] = std::move(value);
}

std::string SdkConfig::CloudBase() const {
    std::string address = GetString("cloudAddress", "Cloud");
    if (address.find("://") == std::string::npos) {
        address = "file://" + std::filesystem::absolute(engine::Paths::AssetsDir() / address).lexically_normal().string();
    }
    if (address.back() != '/') {
        address += '/';
    }
    return address;
}

} // namespace sdk
