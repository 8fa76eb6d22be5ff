/*
 * Compares the remote package version with the stored one and replaces the question files when
 * they differ. OnStart starts a routine that waits for the remote values and asks for the
 * download; OnDownloaded passes the bytes to a worker thread, and OnUpdate polls that job and
 * calls FinishUnpack on the main thread. CompleteProgress ends the waiting but leaves a running
 * job alone, so a package staged after the deadline can still be moved in by a later OnUpdate. The
 * settings carry the version and the retry state from one run to the next.
 */
#include "game/content/ZipManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Settings.h"
#include "game/content/CloudServicesManager.h"
#include "game/content/ContentPackage.h"
#include "game/content/LevelManager.h"
#include "sdk/cloud/CloudStorage.h"
#include "sdk/net/Reachability.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <exception>
#include <system_error>

namespace game {
namespace {

constexpr const char* VERSION_KEY = "q_version";
constexpr const char* FAILED_VERSION_KEY = "q_failed_version";
constexpr const char* FAILURES_KEY = "q_failures";
constexpr const char* RETRY_AT_KEY = "q_retry_at";

long long Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Text that is no number, or one too large, leaves `at` at 0, a time long past, so a damaged value
// never holds a download back.
long long RetryAt() {
    std::string text = engine::Settings::GetString(RETRY_AT_KEY, "0");
    long long at = 0;
    std::from_chars(text.data(), text.data() + text.size(), at);
    return at;
}

void ClearFailures() {
    engine::Settings::DeleteKey(FAILED_VERSION_KEY);
    engine::Settings::DeleteKey(FAILURES_KEY);
    engine::Settings::DeleteKey(RETRY_AT_KEY);
}

} // namespace

// Shared by the main thread and the worker. `done` is stored last, so once it reads true the other
// two fields are complete and the worker no longer touches them; before that the main thread must
// not read them.
struct ZipManager::UnpackJob {
    std::atomic<bool> done{false};
    bool copyWritten = false;
    ContentPackage::Staged staged;
};

std::string ZipManager::LocalCopyPath() const {
    return engine::Paths::DataDirText() + "/brello_" + country + ".zip";
}

void ZipManager::FinishInterruptedUpdate() {
    const std::filesystem::path data = engine::Paths::DataDir();
    // Runs both at boot and right after a successful unpack. The version is stored after the move,
    // so a stored version stands for files already in place; the earlier return also skips
    // ClearStaging, which would throw the waiting package away.
    if (ContentPackage::IsReady(data)) {
        std::string version = ContentPackage::MoveStagedIn(data);
        if (version.empty()) {
            return; // logged; the staged package waits for the next start
        }
        engine::Settings::SetString(VERSION_KEY, version);
        ClearFailures();
        engine::Settings::Save();
        engine::Log::Info("Content package version '" + version + "' is in place.");
    }
    ContentPackage::ClearStaging(data);
    for (const char* name : {"levels.json", "questions1.json", "brello_en.zip"}) {
        engine::Files::RemoveLeftoverTemps(data / name);
    }
}

void ZipManager::OnStart() {
    // A duplicate component starts no routine and no deadline.
    if (!IsInstance()) {
        return;
    }
    country = "en";
    if (!sdk::Reachability::IsReachable()) {
        CompleteProgress();
        return;
    }
    try {
        waitRoutine = StartRoutine(WaitUntilConfigReady());
        deadline = engine::Time::WallTime() + DEADLINE_SECONDS;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Remote Config: zip error -> ") + e.what());
        CompleteProgress();
    }
}

void ZipManager::OnUpdate() {
    // Checked before the deadline, so a job that ends on the deadline's own frame is still
    // finished first.
    if (job && job->done.load()) {
        FinishUnpack();
    }
    if (deadline > 0.0 && engine::Time::WallTime() >= deadline) {
        CompleteProgress();
    }
}

void ZipManager::DemandFrames(engine::FrameDemand& demand) const {
    if (job) {
        demand.Now("the content package is unpacked");
    } else if (deadline > 0.0) {
        demand.After(deadline - engine::Time::WallTime(), "the content step's deadline");
    }
}

void ZipManager::OnDestroy() {
    // Destroying a std::thread that is still joinable ends the program, so the worker has to be
    // joined here even when its result is no longer wanted.
    if (worker.joinable()) {
        worker.join(); // bounded: at most a 1 MiB package with capped entries
    }
    Singleton<ZipManager>::OnDestroy();
}

void ZipManager::CompleteProgress() {
    progress = 1;
    deadline = 0.0;
    CancelAllScheduled();
    if (waitRoutine.IsRunning()) {
        StopRoutine(waitRoutine);
    }
}

engine::Routine ZipManager::WaitUntilConfigReady() {
    engine::Handle<RemoteConfigManager> remote;
    if (CloudServicesManager::HasInstance()) {
        remote = CloudServicesManager::Instance().RemoteConfigManager();
    }
    // Without a remote config manager the step waits for its deadline, like one that never gets ready.
    co_await engine::WaitUntil{[remote] { return remote && remote->IsReady; }};

    storage = &sdk::CloudStorage::DefaultInstance();
    auto it = remote->Defaults().find(VERSION_KEY);
    // A missing remote value counts as "0", the same fallback as for the stored version, so a
    // first run without a remote version downloads nothing.
    std::string version = it != remote->Defaults().end() ? it->second : "0";
    if (version == engine::Settings::GetString(VERSION_KEY, "0")) {
        CompleteProgress();
        co_return;
    }
    // Only the version that failed is held back. A different remote version is fetched at once,
    // whatever the retry time says.
    if (version == engine::Settings::GetString(FAILED_VERSION_KEY, "") && Now() < RetryAt()) {
        // Adding 59 before dividing rounds the wait up to whole minutes: 61 seconds left gives 120
        // / 60 = 2, and 1 second gives 1.
        engine::Log::Warning("Content package version '" + version + "' failed " +
                             std::to_string(engine::Settings::GetInt(FAILURES_KEY, 1)) +
                             " time(s); not fetched " + "again for " +
                             std::to_string((RetryAt() - Now() + 59) / 60) + " minute(s).");
        CompleteProgress();
        co_return;
    }
    // The version is stored once the package is in place, so a download that fails or never lands is fetched
    // again.
    pendingVersion = version;
    // The download can outlast this component, so the callback holds a handle and tests it instead
    // of capturing `this`.
    engine::Handle<ZipManager> self(this);
    storage->GetBytesAsync(PACKAGE_NAME, MAX_DOWNLOAD_BYTES, [self](sdk::StorageResult result) {
        if (self) {
            self->OnDownloaded(result.ok, result.bytes, result.error);
        }
    });
    co_await engine::NextFrame{};
}

void ZipManager::OnDownloaded(bool ok, const std::vector<uint8_t>& bytes, const std::string& error) {
    if (!ok) {
        engine::Log::Error("Remote Config: load level without zip, that's an error!");
        if (!error.empty()) {
            engine::Log::Error("Download of '" + std::string(PACKAGE_NAME) + "' failed: " + error);
        }
        RecordFailure(pendingVersion);
        if (LevelManager* levels = LevelManager::Instance()) {
            levels->LoadLevel();
        }
        CompleteProgress();
        return;
    }
    if (job) {
        return; // one package at a time
    }
    // Off the main thread: the local copy's flush, the checksums and the unpacking.
    auto unpack = std::make_shared<UnpackJob>();
    job = unpack;
    std::filesystem::path copy = LocalCopyPath();
    std::filesystem::path data = engine::Paths::DataDir();
    std::string version = pendingVersion;
    // Everything is captured by value, since the caller's `bytes` is only a reference and
    // pendingVersion belongs to the main thread. Staging is skipped when the copy could not be
    // written, which FinishUnpack reports as a failure of its own.
    auto run = [unpack, bytes, copy, data, version] {
        unpack->copyWritten = engine::Files::WriteBytesAtomic(copy, bytes);
        if (unpack->copyWritten) {
            unpack->staged =
                ContentPackage::Stage(bytes, copy.string(), data, version, copy.filename().string());
        }
        unpack->done.store(true);
    };
    // Assigning to a joinable std::thread would end the program. The check of `job` above prevents
    // that, because FinishUnpack joins the worker before it lets go of the job.
    try {
        worker = std::thread(run);
    } catch (const std::system_error&) {
        // std::thread took a copy of `run`, so it can still be called here. `worker` stays
        // unjoinable, and FinishUnpack then skips the join.
        run(); // no threads here (the web build): unpacked now, finished on the next frame as usual
    }
}

void ZipManager::FinishUnpack() {
    // `done` is set just before the thread returns, so this join waits for moments at most.
    if (worker.joinable()) {
        worker.join();
    }
    std::shared_ptr<UnpackJob> finished = std::move(job);
    job.reset();
    if (!finished->copyWritten) {
        // Never unpack an older copy in its place: this run's package is lost, the next start tries again.
        engine::Log::Error("Zip file error!");
        engine::Log::Error("Failed to keep the package at '" + LocalCopyPath() + "'; nothing unpacked.");
        RecordFailure(pendingVersion);
        CompleteProgress();
        return;
    }
    const ContentPackage::Staged& staged = finished->staged;
    if (!staged.ok) {
        // Recorded for both kinds of refusal, so the same version is not downloaded again before
        // its retry time.
        RecordFailure(pendingVersion);
        if (staged.integrityFailed) {
            engine::Log::Error("Zip file failed integrity check!");
            engine::Log::Error("Refused the content package: " + staged.reason + ".");
            return; // the deadline completes the step
        }
        engine::Log::Error("Zip file error!");
        engine::Log::Error("Refused the content package: " + staged.reason + "; the content in use stays.");
        CompleteProgress();
        return;
    }
    // The step is completed even when the move fails; the staged package is then kept for the next
    // start, and no failure is recorded because nothing has to be downloaded again.
    FinishInterruptedUpdate(); // moves the staged package in and stores its version
    CompleteProgress();
}

void ZipManager::RecordFailure(const std::string& version) {
    if (version.empty()) {
        return;
    }
    // Failures add up only while the same version keeps failing; another version starts again at
    // 1, and so at the shortest delay.
    int failures = version == engine::Settings::GetString(FAILED_VERSION_KEY, "")
                       ? engine::Settings::GetInt(FAILURES_KEY, 0) + 1
                       : 1;
    long long delay = RETRY_FIRST_SECONDS;
    // The first failure waits 600 seconds, the second 1200, the third 2400 and the eighth 76800.
    // The ninth doubles to 153600 and is cut to 86400 below. Stopping at the maximum also keeps a
    // large failure count from overflowing `delay`.
    for (int i = 1; i < failures && delay < RETRY_MAX_SECONDS; ++i) {
        delay *= 2;
    }
    delay = std::min(delay, RETRY_MAX_SECONDS);
    engine::Settings::SetString(FAILED_VERSION_KEY, version);
    engine::Settings::SetInt(FAILURES_KEY, failures);
    engine::Settings::SetString(RETRY_AT_KEY, std::to_string(Now() + delay));
    engine::Settings::Save();
    engine::Log::Warning("Content package version '" + version + "' failed " + std::to_string(failures) +
                         " time(s); it is fetched again in " + std::to_string(delay / 60) +
                         " minute(s) at the earliest.");
}

} // namespace game
