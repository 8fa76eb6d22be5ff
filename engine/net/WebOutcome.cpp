/*
 * Tells web addresses from others, and builds the failed responses (status 0, no body) and the
 * cancelled state.
 */
#include "engine/net/WebOutcome.h"

#include "engine/net/WebRequestState.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace engine {

bool WebOutcome::IsWebUrl(std::string_view url) {
    std::string head(url.substr(0, 8));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return (head.rfind("http://", 0) == 0 && url.size() > 7) ||
           (head.rfind("https://", 0) == 0 && url.size() > 8);
}

WebResponse WebOutcome::Failed(WebError error, std::string text) {
    WebResponse response;
    response.error = error;
    response.errorText = std::move(text);
    return response;
}

WebResponse WebOutcome::TooLarge(size_t maxBytes) {
    return Failed(WebError::TooLarge,
                  "the body is larger than the limit of " + std::to_string(maxBytes) + " bytes");
}

WebResponse WebOutcome::TimedOut(double timeoutSeconds) {
    char seconds[32];
    // %g drops trailing zeros: 5.0 gives "5" and 2.5 gives "2.5".
    std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
    return Failed(WebError::Timeout, std::string("timed out after ") + seconds + " s");
}

void WebOutcome::Cancel(WebRequestState& state, std::string reason) {
    state.onComplete = nullptr;
    state.done = true;
    state.response = Failed(WebError::Cancelled, std::move(reason));
    // The one field set here that the network thread reads, hence atomic and separate from `done`.
    state.cancelled = true;
}

} // namespace engine
