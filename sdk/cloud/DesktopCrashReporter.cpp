/*
 * Forwards lines to the engine's crash log. Turning fatal reports on installs its handlers;
 * turning them off changes the flag alone.
 */
#include "sdk/cloud/DesktopCrashReporter.h"

#include "engine/diagnostics/CrashLog.h"

namespace sdk {

void DesktopCrashReporter::SetFatalReports(bool value) {
    fatal = value;
    if (fatal) {
        engine::CrashLog::InstallHandlers();
    }
}

void DesktopCrashReporter::Write(const std::string& line) {
    engine::CrashLog::Write(line);
}

} // namespace sdk
