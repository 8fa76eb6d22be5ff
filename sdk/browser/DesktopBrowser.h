// The browser on a desktop: every opened address is a line of the EventRecorder ({"service":"browser",
// "kind":"open_url","url":...}), and the program of the setting "browserCommand" (xdg-open by default) is
// started with the address as its one argument, by posix_spawnp, without a shell. An empty command (headless
// runs, tests) only records. Finished openers are reaped on the next call and on destruction.
#pragma once

#include "sdk/browser/Browser.h"

#include <sys/types.h>
#include <vector>

namespace sdk {

class DesktopBrowser final : public Browser {
public:
    ~DesktopBrowser() override;
    bool OpenUrl(const std::string& url) override;

private:
    void Reap(bool wait);
    std::vector<pid_t> children;
};

} // namespace sdk
