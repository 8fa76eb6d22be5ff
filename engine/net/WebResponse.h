// What a finished web request brought back: the HTTP status, the body and, when it failed, why. A request
// succeeded only when the transfer completed and the status is 2xx; an error status still carries its body.
// file:// addresses answer like a server would: status 200 with the file's bytes, or 404 when it is missing.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

enum class WebError {
    None,
    BadAddress, // empty, malformed, or not http/https/file
    Connection, // no connection, name lookup, TLS or protocol failure
    Timeout,    // the whole request took longer than its timeout
    TooLarge,   // the body is larger than the request's maximum size
    HttpStatus, // the server answered with a status outside 200-299
    FileError,  // a file:// address could not be read (missing: status 404)
    Cancelled,  // cancelled, or its owner was destroyed first
};

struct WebResponse {
    WebError error = WebError::None;
    long status = 0;       // 0 when no answer arrived
    std::string body;      // raw bytes
    std::string errorText; // empty on success

    bool Succeeded() const { return error == WebError::None; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
    }
};

const char* WebErrorName(WebError error);

} // namespace engine
