/*
 * Writes the social calls as EventRecorder lines. Init finishes in work posted to the main thread,
 * where it sets the initialized flag and then calls back; the other two methods record directly
 * and do not wait for it.
 */
#include "sdk/analytics/DesktopSocialSdk.h"

#include "engine/core/World.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/config/SdkConfig.h"

namespace sdk {

void DesktopSocialSdk::Init(std::function<void()> done) {
    std::weak_ptr<bool> token = alive;
    engine::World::Current().MainThread().Post([this, token, done = std::move(done)] {
        // The token expires with this object, so the check must come before any member is touched.
        if (token.expired()) {
            return;
        }
        if (!initialized) {
            initialized = true;
            EventRecorder::Instance().Record("social", "initialize",
                                             {{"appId", SdkConfig::Instance().GetString("socialAppId")}});
        }
        // Outside the check above: a repeated Init records nothing more but still gets its
        // callback.
        if (done) {
            done();
        }
    });
}

void DesktopSocialSdk::ActivateApp() {
    EventRecorder::Instance().Record("social", "activate_app", nlohmann::ordered_json::object());
}

void DesktopSocialSdk::LogAppEvent(const std::string& name, std::optional<double> value,
                                   const std::map<std::string, std::string>& parameters) {
    nlohmann::ordered_json fields;
    fields["name"] = name;
    // The key is present either way: 2.5 gives "value":2.5, no value gives "value":null.
    fields["value"] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
    fields["parameters"] = nlohmann::ordered_json::object();
    for (const auto& [key, text] : parameters) {
        fields["parameters"][key] = text;
    }
    EventRecorder::Instance().Record("social", "app_event", std::move(fields));
}

} // namespace sdk
