// Crash reporting on the desktop: lines go to the engine's crash log, and fatal reports install its handlers
// for uncaught errors and fatal signals.
#pragma once

#include "sdk/cloud/CrashReporter.h"

namespace sdk {

class DesktopCrashReporter : public CrashReporter {
public:
    void SetFatalReports(bool fatal) override;
    bool FatalReports() const override { return fatal; }
    void Write(const std::string& line) override;

private:
    bool fatal = false;
};

} // namespace sdk
