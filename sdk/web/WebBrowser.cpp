#include "sdk/web/WebBrowser.h"

#include "engine/core/Log.h"
#include "sdk/analytics/EventRecorder.h"

#include <emscripten/emscripten.h>

namespace sdk {
namespace {

// window.open with noopener returns null whether or not a tab opened, so only a thrown error (no window at
// all) counts as a failure here.
// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
    try {
        if (typeof window === "undefined" || typeof window.open !== "function") return 0;
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

} // namespace

bool WebBrowser::OpenUrl(const std::string& url) {
    if (!IsOpenable(url)) {
        engine::Log::Error("Failed to open '" + url + "': only http and https addresses are opened.");
        return false;
    }
    EventRecorder::Instance().Record("browser", "open_url", {{"url", url}});
    if (OpenInNewTab(url.c_str()) == 0) {
        engine::Log::Error("Failed to open '" + url + "': this page cannot open windows.");
        return false;
    }
    engine::Log::Info("Browser: opening '" + url + "' in a new tab.");
    return true;
}

} // namespace sdk
