/*
 * Fetches the crash reporter from the current SdkServices per call.
 */
#include "sdk/cloud/CrashReporter.h"

#include "sdk/core/SdkServices.h"

namespace sdk {

CrashReporter& CrashReporter::Instance() {
    return SdkServices::Current().Get<CrashReporter>();
}

} // namespace sdk
