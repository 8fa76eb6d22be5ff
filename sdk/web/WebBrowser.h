// The browser service inside a page: an http(s) address (Browser::IsOpenable) opens in a new tab through
// window.open with "noopener,noreferrer", so the opened page can neither reach back into the game's page nor
// learn where it was opened from. Every opened address is a line of the EventRecorder, as on the desktop. The
// call comes from a button's tap, still within the browser's window for a user's gesture, so pop-up blockers
// let it through. Made by the web build's factory (sdk/web/WebSdkFactory.cpp).
#pragma once

#include "sdk/browser/Browser.h"

namespace sdk {

class WebBrowser final : public Browser {
public:
    bool OpenUrl(const std::string& url) override;
};

} // namespace sdk
