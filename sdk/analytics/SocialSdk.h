// The social SDK: initialisation with a completion, app activation and named app events.
// Desktop implementation: recorded by the EventRecorder under the service name "social" (kinds "initialize",
// "activate_app", "app_event"); initialisation completes on the next frame, on the main thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace sdk {

class SocialSdk {
public:
    static SocialSdk& Instance();

    bool IsInitialized() const { return initialized; }
    void Init(std::function<void()> done);
    void ActivateApp();
    void LogAppEvent(const std::string& name, std::optional<double> value = std::nullopt,
                     const std::map<std::string, std::string>& parameters = {});

    // Tests only: forget the initialisation, as a new app run would.
    void ResetForTesting() { initialized = false; }

private:
    bool initialized = false;
};

} // namespace sdk
