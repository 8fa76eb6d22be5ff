// Reachability in the browser: the browser's own flag (navigator.onLine), which turns false when the phone
// has no network at all. Made by the web build's factory (sdk/web/WebSdkFactory.cpp).
#pragma once

#include "sdk/net/Reachability.h"

namespace sdk {

class WebReachability : public Reachability {
public:
    bool NetworkUp() const override;
};

} // namespace sdk
