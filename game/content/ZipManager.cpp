#include "game/content/ZipManager.h"

#include <array>
#include <exception>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Settings.h"
#include "engine/io/ZipArchive.h"
#include "game/content/CloudServicesManager.h"
#include "game/content/LevelManager.h"
#include "sdk/cloud/CloudStorage.h"
#include "sdk/net/Reachability.h"

namespace game {
namespace {

// Files the game itself keeps in the data folder; a package never replaces them.
constexpr std::array<std::string_view, 4> RESERVED_NAMES = {"settings.json", "events.jsonl",
                                                            "events-pending.jsonl", "remote_config_cache.json"};

// The part of an entry's name after its last folder separator (either kind), or "" when that is no file name.
std::string LastSegment(const std::string& name) {
    size_t cut = name.find_last_of("/\\");
    std::string segment = cut == std::string::npos ? name : name.substr(cut + 1);
    if (segment.empty() || segment == "." || segment == "..") {
        return {};
    }
    return segment;
}

} // namespace

std::string ZipManager::LocalCopyPath() const {
    return engine::Paths::DataDirText() + "/brello_" + country + ".zip";
}

void ZipManager::OnStart() {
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
        Schedule(DEADLINE_SECONDS, [this] { CompleteProgress(); });
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Remote Config: zip error -> ") + e.what());
        CompleteProgress();
    }
}

void ZipManager::CompleteProgress() {
    progress = 1;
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
    auto it = remote->Defaults().find("q_version");
    std::string version = it != remote->Defaults().end() ? it->second : "0";
    if (version == engine::Settings::GetString("q_version", "0")) {
        CompleteProgress();
        co_return;
    }
    // Stored before the download: a package that fails is not fetched again until the version changes.
    engine::Settings::SetString("q_version", version);
    engine::Settings::Save();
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
        if (LevelManager* levels = LevelManager::Instance()) {
            levels->LoadLevel();
        }
        CompleteProgress();
        return;
    }
    std::string path = LocalCopyPath();
    engine::Files::WriteBytesAtomic(path, bytes);
    LoadZipFile(path);
}

void ZipManager::LoadZipFile(const std::string& filePath) {
    if (!engine::Files::Exists(filePath)) {
        engine::Log::Error("Remote Config: File.Exists(filePath) == false");
        return;
    }
    auto bytes = engine::Files::ReadBytes(filePath);
    if (!bytes) {
        engine::Log::Error("GameData file open exception: " + filePath);
        return;
    }
    engine::ZipArchive archive;
    if (!archive.OpenBytes(*bytes, filePath) || !archive.TestIntegrity()) {
        engine::Log::Error("Zip file failed integrity check!");
        return;
    }

    uint64_t total = 0;
    for (const auto& entry : archive.Entries()) {
        total += entry.isDirectory ? 0 : entry.size;
    }
    if (total > MAX_UNPACKED_BYTES) {
        engine::Log::Error("Zip file error!");
        engine::Log::Error("The package would unpack to " + std::to_string(total) + " bytes, more than " +
                           std::to_string(MAX_UNPACKED_BYTES) + ".");
        CompleteProgress();
        return;
    }

    const std::string folder = engine::Paths::DataDirText() + "/";
    const std::string localCopy = LastSegment(filePath);
    for (size_t i = 0; i < archive.Entries().size(); ++i) {
        const auto& entry = archive.Entries()[i];
        if (entry.isDirectory || entry.name.find("DS_Store") != std::string::npos) {
            continue;
        }
        std::string name = LastSegment(entry.name);
        bool reserved = name == localCopy ||
                        std::find(RESERVED_NAMES.begin(), RESERVED_NAMES.end(), name) != RESERVED_NAMES.end();
        if (name.empty() || reserved) {
            engine::Log::Warning("Skipping zip file entry '" + entry.name + "': not a content file name.");
            continue;
        }
        engine::Log::Info("Unpacking zip file entry: " + entry.name);
        auto data = archive.Read(i, MAX_UNPACKED_BYTES);
        if (!data || !engine::Files::WriteBytesAtomic(folder + name, *data)) {
            engine::Log::Error("Zip file error!");
            engine::Log::Error(data ? "Failed to write '" + name + "'." : archive.Error());
            CompleteProgress();
            return;
        }
    }
    CompleteProgress();
}

} // namespace game
