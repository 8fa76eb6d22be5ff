// Fault injection over engine::Files for tests: fail chosen steps of the game's writes on command (what
// `strace -e inject=rename:error=EIO:when=3+` does to the real process), or simulate a kill just before the
// Nth step by copying the folder as it stands at that moment and failing every step after it. The copy is
// what a later boot would find; a test boots from it and checks what the player gets. One instance at a time;
// the hook is removed when it goes.
#pragma once

#include "engine/io/Files.h"

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>

namespace testing_support {

class DiskFaults {
public:
    using Step = engine::Files::Step;

    DiskFaults();
    ~DiskFaults();
    DiskFaults(const DiskFaults&) = delete;
    DiskFaults& operator=(const DiskFaults&) = delete;

    // Fails every `step` from its `from`th occurrence on (1 = the first) with `error`; with `pathPart`, only
    // the steps for files whose path contains it count and fail.
    void FailFrom(Step step, int from, int error = EIO, std::string pathPart = "");
    // Before the `n`th step of any kind (1 = the first): copies `folder` to `snapshot` (replacing it), then
    // fails that step and every later one, as a dead process would do nothing more.
    void KillBefore(int n, std::filesystem::path folder, std::filesystem::path snapshot);

    bool Killed() const;
    int Steps() const; // steps asked so far

private:
    int Ask(Step step, const std::filesystem::path& file);

    mutable std::mutex mutex;
    int steps = 0;
    Step failStep = Step::Create;
    int failFrom = 0; // 0: fail nothing
    int failError = EIO;
    std::string failPathPart;
    int failCount = 0;
    int killAt = 0; // 0: no kill
    bool killed = false;
    std::filesystem::path killFolder;
    std::filesystem::path killSnapshot;
};

} // namespace testing_support
