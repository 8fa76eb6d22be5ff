// No cloud storage in this build or run: every fetch fails on the next frame.
#pragma once

#include "sdk/cloud/CloudStorage.h"

namespace sdk {

class NullCloudStorage : public CloudStorage {
public:
    std::string UrlOf(const std::string&) const override { return {}; }
    void GetBytesAsync(const std::string& objectName, size_t maxSize,
                       std::function<void(StorageResult)> done) override;
};

} // namespace sdk
