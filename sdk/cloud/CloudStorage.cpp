/*
 * Fetches the storage service from the current SdkServices per call.
 */
#include "sdk/cloud/CloudStorage.h"

#include "sdk/core/SdkServices.h"

namespace sdk {

CloudStorage& CloudStorage::DefaultInstance() {
    return SdkServices::Current().Get<CloudStorage>();
}

} // namespace sdk
