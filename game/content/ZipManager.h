// The content download of the splash screen: when the remote "q_version" differs from the stored one, it
// downloads the question package "brello_country_en.zip" (at most 1 MiB) from cloud storage, keeps a local copy,
// checks every entry and unpacks it into the data folder, where the level manager reads it from its next load.
// `progress` becomes 1 when the step is over on every path, at the latest DEADLINE_SECONDS after the first frame.
//
// Entries are written under their last path segment only, never over the game's own files in the data folder,
// and the unpacked total is capped (MAX_UNPACKED_BYTES), so no package can escape the folder or fill the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Singleton.h"

namespace sdk {
class CloudStorage;
}

namespace game {

class ZipManager : public Singleton<ZipManager> {
public:
    static constexpr const char* PACKAGE_NAME = "brello_country_en.zip";
    static constexpr size_t MAX_DOWNLOAD_BYTES = 1048576;
    static constexpr uint64_t MAX_UNPACKED_BYTES = 32ull * 1024 * 1024;
    static constexpr float DEADLINE_SECONDS = 8.0f;
    static constexpr size_t BUFFER_SIZE = 4096;

    sdk::CloudStorage* storage = nullptr;
    int progress = 0;
    std::string country;

    void OnStart() override;
    // The local copy's path: "<data>/brello_<country>.zip".
    std::string LocalCopyPath() const;

private:
    void CompleteProgress();
    engine::Routine WaitUntilConfigReady();
    void OnDownloaded(bool ok, const std::vector<uint8_t>& bytes, const std::string& error);
    void LoadZipFile(const std::string& filePath);

    engine::RoutineHandle waitRoutine;
};

} // namespace game
