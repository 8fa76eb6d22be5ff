// Cloud storage: objects fetched by name with a maximum size; a larger object fails, as on the phone SDK.
// The completion arrives on the main thread, once.
// Implementations: DesktopCloudStorage (a GET of "<cloud>/<name>" from the cloud address of the settings),
// NullCloudStorage (every fetch fails: "cloud storage is not available").
#pragma once

#include "sdk/core/SdkService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

struct StorageResult {
    bool ok = false;
    bool cancelled = false;
    std::vector<uint8_t> bytes;
    std::string error;
};

class CloudStorage : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "cloud_storage";
    static constexpr double TIMEOUT_SECONDS = 30.0;

    // The current world's implementation.
    static CloudStorage& DefaultInstance();
    static std::unique_ptr<CloudStorage> Create(SdkBackend backend);

    // Where the object lives ("" when nowhere).
    virtual std::string UrlOf(const std::string& objectName) const = 0;
    virtual void GetBytesAsync(const std::string& objectName, size_t maxSize,
                               std::function<void(StorageResult)> done) = 0;
};

} // namespace sdk
