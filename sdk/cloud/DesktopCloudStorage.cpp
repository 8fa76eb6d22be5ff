/*
 * Maps an object name to an address under the cloud base, requests it and translates the web
 * response into a StorageResult for the caller.
 */
#include "sdk/cloud/DesktopCloudStorage.h"

#include "engine/net/WebRequest.h"
#include "sdk/config/SdkConfig.h"

namespace sdk {

std::string DesktopCloudStorage::UrlOf(const std::string& objectName) const {
    // Joined as they stand, so a separator has to come from the base or the name.
    return SdkConfig::Instance().CloudBase() + objectName;
}

void DesktopCloudStorage::GetBytesAsync(const std::string& objectName, size_t maxSize,
                                        std::function<void(StorageResult)> done) {
    engine::WebRequest::Get(UrlOf(objectName),
                            {.timeoutSeconds = TIMEOUT_SECONDS, .maxBytes = maxSize, .owner = {}},
                            [done = std::move(done)](const engine::WebResponse& response) {
                                StorageResult result;
                                result.ok = response.Succeeded();
                                // A cancelled request also has ok false, so callers can tell it
                                // from other failures by this flag.
                                result.cancelled = response.error == engine::WebError::Cancelled;
                                result.error = response.Succeeded() ? "" : response.errorText;
                                // The body is copied on success alone; after a failure bytes stays
                                // empty.
                                if (result.ok) {
                                    result.bytes.assign(response.body.begin(), response.body.end());
                                }
                                done(std::move(result));
                            });
}

} // namespace sdk
