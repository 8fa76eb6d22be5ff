// Crash reporting: lines written to the crash log, and whether uncaught errors are recorded as fatal.
#pragma once

#include <string>

namespace sdk {

class CrashReporter {
public:
    static void SetReportUncaughtExceptionsAsFatal(bool fatal);
    static bool ReportsUncaughtExceptionsAsFatal();
    static void Log(const std::string& line);
};

} // namespace sdk
