#include "sdk/cloud/CrashReporter.h"

#include "engine/diagnostics/CrashLog.h"

namespace sdk {
namespace {
bool fatalReports = false;
}

void CrashReporter::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    fatalReports = fatal;
    if (fatal) {
        engine::CrashLog::InstallHandlers();
    }
}

bool CrashReporter::ReportsUncaughtExceptionsAsFatal() { return fatalReports; }

void CrashReporter::Log(const std::string& line) { engine::CrashLog::Write(line); }

} // namespace sdk
