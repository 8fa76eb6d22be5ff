/*
 * Hooks into engine::Files so that its steps are put to Ask, which answers 0 to let a step go on
 * or an error number to fail it. The setters only store orders; Ask carries them out, and a kill
 * takes precedence over a chosen failure. All of them share one mutex, as does the step count.
 */
#include "tests/support/DiskFaults.h"

namespace testing_support {

DiskFaults::DiskFaults() {
    engine::Files::SetFaultHookForTesting(
        [this](Step step, const std::filesystem::path& file) { return Ask(step, file); });
}

DiskFaults::~DiskFaults() {
    engine::Files::SetFaultHookForTesting({});
}

void DiskFaults::FailFrom(Step step, int from, int error, std::string pathPart) {
    std::lock_guard lock(mutex);
    failStep = step;
    failFrom = from;
    failError = error;
    failPathPart = std::move(pathPart);
    failCount = 0;
}

void DiskFaults::KillBefore(int n, std::filesystem::path folder, std::filesystem::path snapshot) {
    std::lock_guard lock(mutex);
    // Counted from now: after 7 steps, n = 1 gives 8, which the next Ask reaches.
    killAt = steps + n;
    killFolder = std::move(folder);
    killSnapshot = std::move(snapshot);
}

bool DiskFaults::Killed() const {
    std::lock_guard lock(mutex);
    return killed;
}

int DiskFaults::Steps() const {
    std::lock_guard lock(mutex);
    return steps;
}

int DiskFaults::Ask(Step step, const std::filesystem::path& file) {
    std::lock_guard lock(mutex);
    ++steps;
    if (killed) {
        return EIO;
    }
    if (killAt != 0 && steps == killAt) {
        std::error_code ec;
        std::filesystem::remove_all(killSnapshot, ec);
        std::filesystem::create_directories(killSnapshot.parent_path(), ec);
        std::filesystem::copy(killFolder, killSnapshot, std::filesystem::copy_options::recursive, ec);
        killed = true;
        return EIO;
    }
    // The count is last in the condition, so only matching steps raise it. With from = 3, two pass
    // and the third fails.
    if (failFrom != 0 && step == failStep && file.string().find(failPathPart) != std::string::npos &&
        ++failCount >= failFrom) {
        return failError;
    }
    return 0;
}

} // namespace testing_support
