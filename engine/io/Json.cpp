/*
 * Gives the templates in the header three plain functions to call, so that the header itself needs
 * to include neither Files nor Log.
 */
#include "engine/io/Json.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {

std::optional<std::string> Json::ReadText(const std::filesystem::path& file) {
    return Files::ReadText(file);
}

bool Json::WriteText(const std::filesystem::path& file, std::string_view text) {
    return Files::WriteTextAtomic(file, text);
}

void Json::LogParseFailure(const std::filesystem::path& file, const std::string& reason) {
    Log::Error("Failed to parse '" + file.string() + "': " + reason + ".");
}

} // namespace engine
