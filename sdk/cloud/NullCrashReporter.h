// No crash reporting in this build or run: lines go nowhere and no handlers are installed.
#pragma once

#include "sdk/cloud/CrashReporter.h"

namespace sdk {

class NullCrashReporter : public CrashReporter {
public:
    void SetFatalReports(bool value) override { fatal = value; }
    bool FatalReports() const override { return fatal; }
    void Write(const std::string&) override {}

private:
    bool fatal = false;
};

} // namespace sdk
