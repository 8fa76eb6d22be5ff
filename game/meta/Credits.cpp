#include "game/meta/Credits.h"

#include "engine/core/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <algorithm>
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

std::string Trim(const std::string& line) {
    size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return {};
    }
    size_t end = line.find_last_not_of(" \t\r");
    return line.substr(begin, end - begin + 1);
}

// A line that starts something of its own: a list item ("- ", "* ", "1. ", "4.2 ", "a. "). Not "(a) ": the
// texts that use it leave an empty line before it, and "(c) 2013" goes on a copyright line.
bool StartsItem(const std::string& line) {
    static const std::regex item(R"(^([-*]|\d+(\.\d+)*\.?|[a-z]\.)\s)");
    return std::regex_search(line, item);
}

bool IsSeparator(const std::string& line) {
    return line.rfind("---", 0) == 0 || line.rfind("===", 0) == 0;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

std::string Credits::Readable(const std::string& text) {
    std::vector<std::string> out;
    bool open = false; // the last line out is a paragraph that may go on
    bool gap = false;  // a blank line came since the last line out
    // A new block: after an empty line unless it follows a paragraph line directly.
    auto start = [&](std::string line, bool canContinue, bool alwaysGap) {
        if (!out.empty() && (gap || !open || alwaysGap)) {
            out.emplace_back();
        }
        out.push_back(std::move(line));
        open = canContinue;
        gap = false;
    };
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = Trim(text.substr(begin, end - begin));
        begin = end + 1;
        line.erase(std::remove(line.begin(), line.end(), '`'), line.end());
        if (line.empty()) {
            gap = true;
            continue;
        }
        if (line.front() == '#') {
            size_t at = line.find_first_not_of('#');
            if (at != std::string::npos) {
                start(Upper(Trim(line.substr(at))), false, true);
            }
        } else if (IsSeparator(line)) {
            start(line, false, true);
        } else if (StartsItem(line) && open && !gap) {
            out.push_back(line); // the next item of a list, or a list right under its paragraph
        } else if (open && !gap) {
            out.back() += " " + line;
        } else {
            start(line, true, false);
        }
    }
    std::string joined;
    for (size_t i = 0; i < out.size(); ++i) {
        joined += (i == 0 ? "" : "\n") + out[i];
    }
    return joined;
}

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
