// No browser in this build or run: nothing is opened and the call says so.
#pragma once

#include "engine/core/Log.h"
#include "sdk/browser/Browser.h"

namespace sdk {

class NullBrowser final : public Browser {
public:
    bool OpenUrl(const std::string& url) override {
        engine::Log::Info("No browser in this run: '" + url + "' is not opened.");
        return false;
    }
};

} // namespace sdk
