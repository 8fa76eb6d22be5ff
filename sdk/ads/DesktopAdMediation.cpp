/*
 * Plays an ad network in memory: a unit goes from idle through loading to ready, and back to idle
 * when its load is unfilled or its ad is shown. No timer drives the loads; the load, readiness and
 * show calls each settle the unit they look at against the real-time clock. Showing opens an
 * overlay, which reports its steps back through the Overlay methods, and these raise the public
 * events. Loads are accepted only for units passed to InitializeSdk, and only once the posted
 * start-up has run.
 */
#include "sdk/ads/DesktopAdMediation.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "sdk/ads/TestAdOverlay.h"
#include "sdk/config/SdkConfig.h"

#include <algorithm>
#include <cmath>

namespace sdk {
namespace {

constexpr uint64_t STREAM = 0x7e57adull; // keeps the ad draws apart from any other stream of the same seed

} // namespace

// The same game seed gives the same series of ad draws, provided the calls come in the same order.
DesktopAdMediation::DesktopAdMediation() : random(engine::Random::CurrentSeed() ^ STREAM) {}

void DesktopAdMediation::SetSdkKey(const std::string& key) {
    if (key.empty()) {
        engine::Log::Warning("Test ad network: no SDK key is set (setting \"adSdkKey\").");
    }
}

void DesktopAdMediation::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
    engine::Log::Info("Test ad network: " + std::to_string(ids.size()) + " test device(s).");
}

void DesktopAdMediation::InitializeSdk(const std::vector<std::string>& adUnitIds) {
    for (const auto& id : adUnitIds) {
        // Leaves a known unit's state alone, so a repeated call can add units without losing a
        // load or a ready ad. The start-up itself is posted once, however often this is called.
        units.try_emplace(id);
    }
    if (initialized || initializing) {
        return;
    }
    initializing = true;
    // Like a phone SDK, start-up completes later, on the main thread.
    std::weak_ptr<bool> token = alive;
    engine::World::Current().MainThread().Post([this, token] {
        if (token.expired()) {
            return; // replaced (a test's own network) before the start-up came back
        }
        initializing = false;
        // Set before the event, so that a listener can request its first ads at once;
        // LoadRewardedAd ignores calls made earlier.
        initialized = true;
        SdkInitialized.Invoke();
    });
}

void DesktopAdMediation::LoadRewardedAd(const std::string& adUnitId) {
    auto it = units.find(adUnitId);
    if (!initialized || it == units.end()) {
        return;
    }
    // Settling first lets one call both close an expired, unfilled load and start the next; a load
    // still running or an ad already waiting is kept.
    Settle(it->first, it->second);
    if (it->second.state != LoadState::Idle) {
        return;
    }
    double delay = std::max(0.0, SdkConfig::Instance().GetNumber("adLoadDelaySeconds", 1.0));
    it->second.state = LoadState::Loading;
    it->second.readyAt = engine::Time::RealTime() + delay;
    ++loadsStarted;
}

bool DesktopAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    if (it == units.end()) {
        return false;
    }
    Settle(it->first, it->second);
    return it->second.state == LoadState::Ready;
}

void DesktopAdMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                        const std::string& /*customData*/) {
    auto it = units.find(adUnitId);
    // One ad at a time: while an overlay is open the request is dropped, and the unit keeps its
    // ready ad.
    if (it == units.end() || overlay) {
        return;
    }
    Settle(it->first, it->second);
    if (it->second.state != LoadState::Ready) {
        return;
    }
    // Nothing loads the next ad by itself; the caller has to ask for it.
    it->second.state = LoadState::Idle; // an ad is shown once
    overlay = &TestAdOverlay::Open(*this, adUnitId, DrawAd(adUnitId, placement));
}

ConsentFlowUserGeography DesktopAdMediation::UserGeography() const {
    std::string value = SdkConfig::Instance().GetString("adConsentGeography", "other");
    // Any other text, misspellings included, counts as Other.
    return value == "gdpr"
               ? ConsentFlowUserGeography::Gdpr
               : (value == "unknown" ? ConsentFlowUserGeography::Unknown : ConsentFlowUserGeography::Other);
}

void DesktopAdMediation::ShowCmpForExistingUser(std::function<void(std::optional<std::string>)> done) {
    // The desktop has no consent dialog: the flow ends at once, without an error.
    engine::Log::Info("Test ad network: consent flow shown for an existing user.");
    if (done) {
        engine::World::Current().MainThread().Post([done = std::move(done)] { done(std::nullopt); });
    }
}

void DesktopAdMediation::Settle(const std::string& adUnitId, Unit& unit) const {
    // Returning for idle and ready units means each load draws its outcome once, however often it
    // is looked at.
    if (unit.state != LoadState::Loading || engine::Time::RealTime() < unit.readyAt) {
        return;
    }
    double fill = std::clamp(SdkConfig::Instance().GetNumber("adFillRate", 1.0), 0.0, 1.0);
    // The draw is below 1, so a rate of 1 fills every load and a rate of 0 fills none.
    if (Draw01() < fill) {
        unit.state = LoadState::Ready;
        unit.noFillLogged = false;
    } else {
        unit.state = LoadState::Idle;
        if (!unit.noFillLogged) {
            unit.noFillLogged = true;
            engine::Log::Info("Test ad network: no fill for '" + adUnitId + "' (the next load tries again).");
        }
    }
}

TestAdOverlay* DesktopAdMediation::Showing() const {
    return overlay.Get();
}

void DesktopAdMediation::OverlayDisplayed(const std::string& adUnitId, const AdInfo& info) {
    RewardedAdDisplayed.Invoke(adUnitId, info);
    // The impression is paid as soon as the ad is on screen.
    RewardedAdRevenuePaid.Invoke(adUnitId, info);
}

void DesktopAdMediation::OverlayCountdownDone(const std::string& adUnitId, const AdInfo& info) {
    RewardedAdReceivedReward.Invoke(adUnitId, "reward", 1, info);
}

void DesktopAdMediation::OverlayClosed(const std::string& adUnitId, const AdInfo& info) {
    // Cleared before the event, so that a listener can show another ready ad from inside it.
    overlay.Reset();
    RewardedAdHidden.Invoke(adUnitId, info);
}

double DesktopAdMediation::Draw01() const {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

AdInfo DesktopAdMediation::DrawAd(const std::string& adUnitId, const std::string& placement) {
    std::vector<std::string> networks = SdkConfig::Instance().GetList("adTestNetworks");
    if (networks.empty()) {
        networks.push_back("Test Network");
    }
    double low = std::max(0.0, SdkConfig::Instance().GetNumber("adTestRevenueMin", 0.002));
    // A maximum set below the minimum is raised to it: 0.05 and 0.03 pay exactly 0.05.
    double high = std::max(low, SdkConfig::Instance().GetNumber("adTestRevenueMax", 0.03));
    AdInfo info;
    // With three networks a draw of 0.7 gives 2.1, so index 2; the remainder keeps the index in
    // range should rounding reach the count.
    info.NetworkName =
        networks[static_cast<size_t>(Draw01() * static_cast<double>(networks.size())) % networks.size()];
    info.Placement = placement;
    info.AdUnitIdentifier = adUnitId;
    info.AdFormat = "REWARDED";
    // Whole micro-dollars, as networks report them.
    info.Revenue = std::round((low + (high - low) * Draw01()) * 1e6) / 1e6;
    return info;
}

} // namespace sdk
