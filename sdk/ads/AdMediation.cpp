/*
 * Finds the mediation service of the current world, and gives the null network's consent answer:
 * an error text, posted to the main thread so that the callback runs after the call has returned.
 */
#include "sdk/ads/AdMediation.h"

#include "engine/core/World.h"
#include "sdk/ads/NullAdMediation.h"
#include "sdk/core/SdkServices.h"

namespace sdk {

AdMediation& AdMediation::Instance() {
    return SdkServices::Current().Get<AdMediation>();
}

void NullAdMediation::ShowCmpForExistingUser(std::function<void(std::optional<std::string>)> done) {
    if (done) {
        engine::World::Current().MainThread().Post(
            [done = std::move(done)] { done(std::string("no consent flow without an ad SDK")); });
    }
}

} // namespace sdk
