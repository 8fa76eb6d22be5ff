// The social SDK switched off: it initialises (on the next frame, like the real one) and sends nothing.
#pragma once

#include "engine/core/World.h"
#include "sdk/analytics/SocialSdk.h"

#include <memory>

namespace sdk {

class NullSocialSdk final : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> done) override {
        std::weak_ptr<bool> token = alive;
        engine::World::Current().MainThread().Post([this, token, done = std::move(done)] {
            if (token.expired()) {
                return;
            }
            initialized = true;
            if (done) {
                done();
            }
        });
    }
    void ActivateApp() override {}
    void LogAppEvent(const std::string&, std::optional<double>,
                     const std::map<std::string, std::string>&) override {}

private:
    bool initialized = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace sdk
