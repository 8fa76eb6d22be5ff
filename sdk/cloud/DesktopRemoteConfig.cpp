/*
 * Moves configuration values through three maps: defaults set by the caller, fetched values from
 * the cache or the network, and active values that GetString reads first. A fetch fills the second
 * map without changing what the game reads; ActivateAsync then copies it into the active one. So
 * the working order is fetch, wait for completion, activate, read. The defaults answer for keys
 * the active map lacks.
 */
#include "sdk/cloud/DesktopRemoteConfig.h"

#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/net/WebRequest.h"
#include "sdk/config/SdkConfig.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace sdk {
namespace {

double NowSeconds() {
    // Wall-clock time, because the stamp is written to disk and compared in later runs.
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A flat object of values; numbers and booleans are kept as their text, as the phone SDK reads them.
std::map<std::string, std::string> ValuesOf(const nlohmann::json& j) {
    std::map<std::string, std::string> values;
    if (!j.is_object()) {
        return values;
    }
    for (auto& [key, value] : j.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            // The number 3 becomes "3" and true becomes "true"; null, arrays and nested objects
            // are left out.
            values[key] = value.dump();
        }
    }
    return values;
}

void Deliver(std::function<void()> work) {
    engine::World::Current().MainThread().Post(std::move(work));
}

} // namespace

std::string DesktopRemoteConfig::CachePath() const {
    return (engine::Paths::DataDir() / "remote_config_cache.json").string();
}

void DesktopRemoteConfig::SetDefaultsAsync(const std::map<std::string, std::string>& values,
                                           std::function<void()> done) {
    for (const auto& [key, value] : values) {
        // Merges into earlier defaults: a repeated key takes the new value, other keys stay.
        defaults[key] = value;
    }
    if (done) {
        Deliver(std::move(done));
    }
}

// Fills fetched from the cache file and returns true if it is usable; on false, fetched is
// untouched and the caller goes to the network.
bool DesktopRemoteConfig::TryCache(double cacheExpirationSeconds) {
    if (!engine::Files::Exists(CachePath())) {
        return false;
    }
    auto cache = engine::Json::ReadFile(CachePath());
    if (!cache) {
        return false;
    }
    // Without a stamp the time is 0, which makes the cache look decades old.
    double fetchedAt = engine::Json::Get(*cache, "fetchedAt", 0.0);
    std::string source = engine::Json::Get(*cache, "source", std::string());
    // With an expiration of 3600, an age of 3599 is used and 3600 is not; an expiration of 0
    // always goes to the network.
    double age = NowSeconds() - fetchedAt;
    // A cache of another cloud (a --cloud switch) or from the future (a clock change) is not used.
    if (source != SdkConfig::Instance().CloudBase() || age < 0.0 || age >= cacheExpirationSeconds) {
        return false;
    }
    fetched = ValuesOf(cache->contains("values") ? (*cache)["values"] : nlohmann::json());
    return true;
}

void DesktopRemoteConfig::FetchAsync(double cacheExpirationSeconds,
                                     std::function<void(const FetchTask&)> done) {
    if (TryCache(cacheExpirationSeconds)) {
        hasFetched = true;
        lastStatus = FetchStatus::Success;
        // Posted even though the result is already known, so the callback does not run inside
        // FetchAsync.
        Deliver([done = std::move(done)] { done(FetchTask{true, {}}); });
        return;
    }
    lastStatus = FetchStatus::Pending;
    // Kept for the callback, so the cache names the cloud this request went to.
    std::string base = SdkConfig::Instance().CloudBase();
    std::string url = base + SdkConfig::Instance().GetString("remoteConfigFile", "remote_config.json");
    engine::WebRequest::Get(url, {.timeoutSeconds = TIMEOUT_SECONDS, .maxBytes = MAX_BYTES, .owner = {}},
                            [this, done = std::move(done), base](const engine::WebResponse& response) {
                                std::string error;
                                std::optional<nlohmann::json> parsed;
                                if (response.Succeeded()) {
                                    parsed = engine::Json::Parse(response.body, &error);
                                    // Valid JSON such as a list is turned into a failure here,
                                    // before it can replace good values or the cache.
                                    if (parsed && !parsed->is_object()) {
                                        parsed.reset();
                                        error = "not a JSON object";
                                    }
                                } else {
                                    error = response.errorText;
                                }
                                if (!parsed) {
                                    // The earlier fetched values and hasFetched survive a failure,
                                    // so they can still be activated. The task's first field is
                                    // true here too; the error text and lastStatus tell the
                                    // outcome.
                                    lastStatus = FetchStatus::Failure;
                                    done(FetchTask{true, error});
                                    return;
                                }
                                fetched = ValuesOf(*parsed);
                                hasFetched = true;
                                lastStatus = FetchStatus::Success;
                                nlohmann::json cache;
                                cache["fetchedAt"] = NowSeconds();
                                cache["source"] = base;
                                cache["values"] = *parsed;
                                engine::Json::WriteFileAtomic(CachePath(), cache);
                                done(FetchTask{true, {}});
                            });
}

void DesktopRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    // Compared before the copy below, which would make the maps equal. Activating the same values
    // twice reports true at most the first time.
    bool changed = hasFetched && fetched != active;
    if (hasFetched) {
        active = fetched;
    }
    if (done) {
        Deliver([done = std::move(done), changed] { done(changed); });
    }
}

std::string DesktopRemoteConfig::GetString(const std::string& key) const {
    // An active value wins even when it is an empty string; a key in neither map gives "".
    if (auto it = active.find(key); it != active.end()) {
        return it->second;
    }
    if (auto it = defaults.find(key); it != defaults.end()) {
        return it->second;
    }
    return {};
}

} // namespace sdk
