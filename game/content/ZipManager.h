// The content download of the splash screen: when the remote "q_version" differs from the stored one, it
// downloads the question package "brello_country_en.zip" (at most 1 MiB) from cloud storage, keeps a local
// copy, checks and unpacks it (ContentPackage, on a worker thread) and moves it into the data folder all or
// nothing, where the level manager reads it from its next load. `progress` becomes 1 when the step is over on
// every path, at the latest DEADLINE_SECONDS of wall-clock time after the first frame (a network deadline:
// headless runs step their clocks faster than real time, and must give the network as long as a window run
// does).
//
// "q_version" is stored only once the package's files are in place, so a failed or interrupted download is
// fetched again. A version that failed is retried after a delay that doubles with each failure
// (RETRY_FIRST_SECONDS up to RETRY_MAX_SECONDS of wall-clock time, kept in "q_failed_version", "q_failures"
// and "q_retry_at"), so a package that keeps failing is not fetched on every boot.
//
// Entries are written under their last path segment only, never over the game's own files in the data folder,
// and sizes and entry counts are capped before anything is inflated, so no package can escape the folder,
// fill the disk or stall the game.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Singleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace sdk {
class CloudStorage;
}

namespace game {

class ZipManager : public Singleton<ZipManager> {
public:
    static constexpr const char* PACKAGE_NAME = "brello_country_en.zip";
    static constexpr size_t MAX_DOWNLOAD_BYTES = 1048576;
    static constexpr float DEADLINE_SECONDS = 8.0f;
    static constexpr size_t BUFFER_SIZE = 4096;
    static constexpr long long RETRY_FIRST_SECONDS = 10 * 60;
    static constexpr long long RETRY_MAX_SECONDS = 24 * 60 * 60;

    sdk::CloudStorage* storage = nullptr;
    int progress = 0;
    std::string country;

    // At boot, before any content is read: moves in a package that was checked and ready when the app last
    // stopped, drops an unfinished one and the leftovers of interrupted writes. The level manager calls it.
    static void FinishInterruptedUpdate();

    void OnStart() override;
    void OnUpdate() override;
    // Frames while a package is unpacked (its end is polled), else one at the deadline.
    void DemandFrames(engine::FrameDemand& demand) const override;
    void OnDestroy() override;
    // The local copy's path: "<data>/brello_<country>.zip".
    std::string LocalCopyPath() const;
    // True while a downloaded package is being checked and unpacked off the main thread.
    bool IsUnpacking() const { return static_cast<bool>(job); }

private:
    struct UnpackJob;

    void CompleteProgress();
    engine::Routine WaitUntilConfigReady();
    void OnDownloaded(bool ok, const std::vector<uint8_t>& bytes, const std::string& error);
    void FinishUnpack();
    void RecordFailure(const std::string& version);

    engine::RoutineHandle waitRoutine;
    double deadline = 0.0; // Time::WallTime() at which the step is over; 0: no deadline running
    std::string pendingVersion;
    std::shared_ptr<UnpackJob> job;
    std::thread worker;
};

} // namespace game
