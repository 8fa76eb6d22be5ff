// The system's web browser: opens an address outside the game (the privacy policy). Only http and https
// addresses without spaces or control characters are opened; anything else is refused with a log line, so a
// setting can never turn into a command. Implementations: DesktopBrowser (records the address and starts the
// desktop's opener, "browserCommand", as a program of its own, never through a shell), NullBrowser (opens
// nothing and says so). Main thread only.
#pragma once

#include "sdk/core/SdkService.h"

#include <memory>
#include <string>

namespace sdk {

class Browser : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "browser";

    static Browser& Instance();
    static std::unique_ptr<Browser> Create(SdkBackend backend);

    // True when the address was handed to the browser.
    virtual bool OpenUrl(const std::string& url) = 0;

    // An absolute http(s) address with a host, printable ASCII only.
    static bool IsOpenable(const std::string& url);
};

} // namespace sdk
