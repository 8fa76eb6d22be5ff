/*
 * Answers a fetch with a failed result posted to the main thread. The name and size are ignored.
 */
#include "sdk/cloud/NullCloudStorage.h"

#include "engine/core/World.h"

namespace sdk {

void NullCloudStorage::GetBytesAsync(const std::string& objectName, size_t maxSize,
                                     std::function<void(StorageResult)> done) {
    engine::World::Current().MainThread().Post([done = std::move(done)] {
        StorageResult result;
        result.error = "cloud storage is not available";
        // ok and cancelled keep their false defaults, so this reads as a plain failure.
        done(std::move(result));
    });
}

} // namespace sdk
