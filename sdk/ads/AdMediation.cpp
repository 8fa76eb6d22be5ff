#include "sdk/ads/AdMediation.h"

#include "engine/core/World.h"
#include "sdk/ads/NullAdMediation.h"
#include "sdk/ads/TestAdNetwork.h"
#include "sdk/config/SdkConfig.h"

namespace sdk {

AdMediation& AdMediation::Instance() {
    engine::World& world = engine::World::Current();
    if (SdkConfig::Instance().GetString("ads", "test") == "none") {
        return world.Service<NullAdMediation>();
    }
    return world.Service<TestAdNetwork>();
}

void NullAdMediation::ShowCmpForExistingUser(std::function<void(std::optional<std::string>)> done) {
    if (done) {
        engine::World::Current().MainThread().Post(
            [done = std::move(done)] { done(std::string("no consent flow without an ad SDK")); });
    }
}

} // namespace sdk
