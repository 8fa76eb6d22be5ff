// The save file's guard: a SHA-256 digest of its UTF-8 text, as 64 lower-case hex digits.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace game {

class EncryptHelper {
public:
    static constexpr const char* INITIAL_HASH = "initial_hash";

    static std::string CreateHash(const std::string& data);
    // True when the digest of `data` is `hash`, or when `hash` is the placeholder of a store without one.
    static bool VerifyHash(const std::string& data, const std::string& hash);

private:
    static std::string GetHexStringFromHash(std::span<const uint8_t> hash);
};

} // namespace game
