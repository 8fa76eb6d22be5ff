// The desktop mediation SDK: a test-ad network that really loads and shows rewarded ads. A load takes the
// setting "adLoadDelaySeconds" (real time; --ads-delay SECONDS) and is filled with the chance "adFillRate"
// (0..1; --ads-fill F); an unfilled load leaves no ad, and the next load request tries again. A shown ad is a
// full-screen TestAdOverlay over everything: closing it before its countdown ends earns no reward. Each shown
// ad pays a small test revenue, drawn between "adTestRevenueMin" and "adTestRevenueMax" US dollars, from one
// of the networks of "adTestNetworks", so the revenue path of the game runs like with real ads.
//
// One per world (SdkServices); its overlay objects belong to the world. A load's outcome is settled when it
// is next looked at after its delay. The draws come from a generator of its own seeded from the game's seed,
// so ads never shift the game's random stream. Main thread only.
#pragma once

#include "engine/core/Handle.h"
#include "sdk/ads/AdMediation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace sdk {

class TestAdOverlay;

class DesktopAdMediation final : public AdMediation {
public:
    DesktopAdMediation();

    void SetSdkKey(const std::string& key) override;
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
    void InitializeSdk(const std::vector<std::string>& adUnitIds) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;
    ConsentFlowUserGeography UserGeography() const override;
    void ShowCmpForExistingUser(std::function<void(std::optional<std::string>)> done) override;

    bool IsInitialized() const { return initialized; }
    // Load requests that started a load (not those that found one running or an ad ready), for tests and
    // logs.
    int LoadsStarted() const { return loadsStarted; }
    // The overlay of the ad on screen, or null.
    TestAdOverlay* Showing() const;

    // Called by the overlay, on the main thread, in this order for one ad.
    void OverlayDisplayed(const std::string& adUnitId, const AdInfo& info);
    void OverlayCountdownDone(const std::string& adUnitId, const AdInfo& info);
    void OverlayClosed(const std::string& adUnitId, const AdInfo& info);

private:
    enum class LoadState { Idle, Loading, Ready };
    struct Unit {
        LoadState state = LoadState::Idle;
        double readyAt = 0.0;      // real time
        bool noFillLogged = false; // one log line per run of unfilled loads
    };

    AdInfo DrawAd(const std::string& adUnitId, const std::string& placement);
    double Draw01() const;

    // Settles loads whose delay is over: filled, or back to idle.
    void Settle(const std::string& adUnitId, Unit& unit) const;

    mutable std::map<std::string, Unit> units;
    bool initializing = false;
    bool initialized = false;
    int loadsStarted = 0;
    mutable std::mt19937_64 random;
    engine::Handle<TestAdOverlay> overlay;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // posted work checks it is still there
};

} // namespace sdk
