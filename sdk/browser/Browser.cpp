/*
 * Finds the browser service and decides by text alone which addresses may be opened.
 */
#include "sdk/browser/Browser.h"

#include "sdk/core/SdkServices.h"

namespace sdk {

Browser& Browser::Instance() {
    return SdkServices::Current().Get<Browser>();
}

bool Browser::IsOpenable(const std::string& url) {
    std::string rest;
    if (url.rfind("https://", 0) == 0) {
        rest = url.substr(8);
    } else if (url.rfind("http://", 0) == 0) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '.' || rest.front() == ':') {
        return false;
    }
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        // The cast keeps bytes above 0x7f from turning negative where char is signed.
        if (byte <= 0x20 || byte >= 0x7f) {
            return false;
        }
    }
    return true;
}

} // namespace sdk
