// Play analytics switched off: initialising works, events go nowhere.
#pragma once

#include "sdk/analytics/PlayAnalytics.h"

namespace sdk {

// Accepts play-analytics calls and discards the events, keeping a single flag as its state.
// Initialize sets that flag at once, so IsInitialized answers true from then on, with no wait for
// a frame.
class NullPlayAnalytics : public PlayAnalytics {
public:
    void Initialize() override { initialized = true; }
    bool IsInitialized() const override { return initialized; }
    void ProgressionEvent(ProgressionStatus, const std::string&) override {}
    void ResourceEvent(ResourceFlow, const std::string&, float, const std::string&,
                       const std::string&) override {}
    void AdEvent(AdAction, const std::string&, const std::string&, const std::string&) override {}

private:
    bool initialized = false;
};

} // namespace sdk
