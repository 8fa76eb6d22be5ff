// file:// addresses for web requests, so a local folder can stand in for a server: the address is turned into
// a path ("file:///data/x%20y.zip" is /data/x y.zip; "file://localhost/..." is the same) and the file is read
// whole, within the request's size limit. Other hosts, relative paths and encoded NUL bytes are refused.
// Runs on the web client's network thread; touches nothing shared.
#pragma once

#include "engine/net/WebResponse.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileUrl {
public:
    static bool IsFileUrl(std::string_view url);
    // The path the address names, or empty with the reason in `error`.
    static std::optional<std::filesystem::path> ToPath(std::string_view url, std::string& error);
    // Reads the file the way a server would answer: 200 and the bytes, 404 when missing, TooLarge past
    // maxBytes.
    static WebResponse Fetch(std::string_view url, size_t maxBytes);
};

} // namespace engine
