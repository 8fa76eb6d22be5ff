// Cloud storage: objects fetched by name from the cloud address ("<cloud>/<name>") with a maximum size.
// A larger object fails, as on the phone SDK. The completion arrives on the main thread, once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sdk {

struct StorageResult {
    bool ok = false;
    bool cancelled = false;
    std::vector<uint8_t> bytes;
    std::string error;
};

class CloudStorage {
public:
    static constexpr double TIMEOUT_SECONDS = 30.0;

    static CloudStorage& DefaultInstance();
    std::string UrlOf(const std::string& objectName) const;
    void GetBytesAsync(const std::string& objectName, size_t maxSize, std::function<void(StorageResult)> done);
};

} // namespace sdk
