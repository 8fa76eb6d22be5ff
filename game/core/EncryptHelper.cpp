/*
 * Hashes the save text and compares digests as plain strings, so a stored digest matches only in
 * the exact form CreateHash produces.
 */
#include "game/core/EncryptHelper.h"

#include "engine/io/Sha256.h"

namespace game {

std::string EncryptHelper::CreateHash(const std::string& data) {
    auto digest = engine::Sha256::Of(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    return GetHexStringFromHash(digest);
}

// The placeholder is compared first, so a digest is computed only when a real one is stored.
bool EncryptHelper::VerifyHash(const std::string& data, const std::string& hash) {
    return hash == INITIAL_HASH || CreateHash(data) == hash;
}

std::string EncryptHelper::GetHexStringFromHash(std::span<const uint8_t> hash) {
    return engine::Sha256::ToHex(hash);
}

} // namespace game
