// Crash reporting: lines written to the crash log, and whether uncaught errors are recorded as fatal.
// Implementations: DesktopCrashReporter (the engine's crash log and its handlers), NullCrashReporter (lines
// go nowhere, no handlers are installed).
#pragma once

#include "sdk/core/SdkService.h"

#include <memory>
#include <string>

namespace sdk {

class CrashReporter : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "crash_reporter";

    // The current world's implementation.
    static CrashReporter& Instance();
    static std::unique_ptr<CrashReporter> Create(SdkBackend backend);

    static void SetReportUncaughtExceptionsAsFatal(bool fatal) { Instance().SetFatalReports(fatal); }
    static bool ReportsUncaughtExceptionsAsFatal() { return Instance().FatalReports(); }
    static void Log(const std::string& line) { Instance().Write(line); }

    virtual void SetFatalReports(bool fatal) = 0;
    virtual bool FatalReports() const = 0;
    virtual void Write(const std::string& line) = 0;
};

} // namespace sdk
