#include "game/meta/Credits.h"

#include "engine/app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <regex>
#include <set>
#include <vector>

namespace game {
namespace {

const char* const CREDITS_FILE = "CREDITS.md";

std::optional<std::string> Read(const std::filesystem::path& file, const std::string& name) {
    if (!engine::Files::Exists(file)) {
        engine::Log::Error("Failed to read credits '" + name + "': the file is missing.");
        return std::nullopt;
    }
    auto text = engine::Files::ReadText(file);
    if (!text) {
        engine::Log::Error("Failed to read credits '" + name + "': the file cannot be read.");
    }
    return text;
}

// The licence texts CREDITS.md names, in the order it names them; only plain relative paths inside the
// folder.
std::vector<std::string> NamedTexts(const std::string& credits) {
    static const std::regex named("`([A-Za-z0-9_-]+(?:/[A-Za-z0-9_.-]+)*\\.txt)`");
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(credits.begin(), credits.end(), named); it != std::sregex_iterator();
         ++it) {
        std::string name = (*it)[1];
        if (name.find("..") == std::string::npos && seen.insert(name).second) {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace

std::optional<std::string> Credits::Text(const std::filesystem::path& assetsDir) {
    auto credits = Read(assetsDir / CREDITS_FILE, CREDITS_FILE);
    if (!credits) {
        return std::nullopt;
    }
    std::string text = *credits;
    for (const std::string& name : NamedTexts(*credits)) {
        auto licence = Read(assetsDir / name, name);
        if (!licence) {
            return std::nullopt;
        }
        text += "\n\n---------- " + name + " ----------\n\n" + *licence;
    }
    return text;
}

int Credits::Print(const engine::AppOptions& options, std::FILE* out) {
    // Printed before any world exists: the folder the app would pick.
    auto text = Text(options.assetsDir.empty() ? engine::Paths::DefaultAssetsDir()
                                               : std::filesystem::path(options.assetsDir));
    if (!text) {
        return 1;
    }
    std::fwrite(text->data(), 1, text->size(), out);
    if (!text->empty() && text->back() != '\n') {
        std::fputc('\n', out);
    }
    return 0;
}

} // namespace game
