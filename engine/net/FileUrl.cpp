#include "engine/net/FileUrl.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

WebResponse Failure(WebError error, long status, std::string text) {
    WebResponse response;
    response.error = error;
    response.status = status;
    response.errorText = std::move(text);
    return response;
}

} // namespace

bool FileUrl::IsFileUrl(std::string_view url) {
    return StartsWithNoCase(url, "file://");
}

std::optional<std::filesystem::path> FileUrl::ToPath(std::string_view url, std::string& error) {
    if (!IsFileUrl(url)) {
        error = "not a file address";
        return std::nullopt;
    }
    std::string_view rest = url.substr(7);
    // Cut before decoding, so an escaped "%3F" stays in the path as a question mark.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (StartsWithNoCase(rest, "localhost/")) {
        // Removes the nine letters of the host and keeps the slash that starts the path.
        rest.remove_prefix(9);
    }
    if (rest.empty() || rest.front() != '/') {
        error = "file addresses name an absolute path on this machine (file:///path)";
        return std::nullopt;
    }
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must exist: "%41" gives 4 * 16 + 1 = 65, the letter A, while a final "%4" is
        // malformed.
        int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        int low = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
        if (high < 0 || low < 0) {
            error = "malformed percent escape";
            return std::nullopt;
        }
        char decoded = static_cast<char>(high * 16 + low);
        // A zero byte would end the C string given to open(), which would then name a different
        // file.
        if (decoded == '\0') {
            error = "encoded NUL byte";
            return std::nullopt;
        }
        path += decoded;
        i += 2;
    }
    return std::filesystem::path(path);
}

WebResponse FileUrl::Fetch(std::string_view url, size_t maxBytes) {
    std::string error;
    auto path = ToPath(url, error);
    if (!path) {
        return Failure(WebError::BadAddress, 0, error);
    }
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since later calls may change errno.
        int code = errno;
        bool missing = code == ENOENT || code == ENOTDIR;
        return Failure(WebError::FileError, missing ? 404 : 403,
                       std::error_code(code, std::generic_category()).message());
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failure(WebError::FileError, 404, "not a file");
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return Failure(WebError::TooLarge, 200,
                       "the body is larger than the limit of " + std::to_string(maxBytes) + " bytes");
    }
    WebResponse response;
    response.body.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; it is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            int code = errno;
            ::close(fd);
            return Failure(WebError::FileError, 500,
                           std::error_code(code, std::generic_category()).message());
        }
        if (got == 0) {
            break;
        }
        // The body never exceeds maxBytes, so the subtraction cannot wrap: with a limit of 100 and
        // 90 held, 11 more bytes fail.
        if (static_cast<size_t>(got) > maxBytes - response.body.size()) { // the file grew while we read it
            ::close(fd);
            return Failure(WebError::TooLarge, 200,
                           "the body is larger than the limit of " + std::to_string(maxBytes) + " bytes");
        }
        response.body.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    response.status = 200;
    return response;
}

} // namespace engine
