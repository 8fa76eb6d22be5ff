// Cloud storage on the desktop: a web request for "<cloud>/<name>" (a folder of the assets or a real server,
// from the setting "cloudAddress"), refused once it is larger than the caller's maximum.
#pragma once

#include "sdk/cloud/CloudStorage.h"

namespace sdk {

class DesktopCloudStorage : public CloudStorage {
public:
    std::string UrlOf(const std::string& objectName) const override;
    void GetBytesAsync(const std::string& objectName, size_t maxSize,
                       std::function<void(StorageResult)> done) override;
};

} // namespace sdk
