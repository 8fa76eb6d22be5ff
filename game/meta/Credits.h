// The credits the player can read: assets/CREDITS.md (where every outside asset comes from and under which
// licence) followed by each licence text it names in backquotes (`Licenses/flag-icons-MIT.txt`, the fonts'
// texts). `brello --credits` prints them as they are; the settings panel shows them reflowed for a phone
// (Readable) one page at a time. Reads files only and keeps nothing.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
struct AppOptions;
}

namespace game {

class Credits {
public:
    // The whole text, or nothing when CREDITS.md or a text it names cannot be read (logged as
    // "Failed to read credits '<file>': <reason>.").
    static std::optional<std::string> Text(const std::filesystem::path& assetsDir);
    // For --credits: prints the text of the options' assets folder to `out`; the exit code (0, or 1 on
    // failure).
    static int Print(const engine::AppOptions& options, std::FILE* out);
    // The text for a narrow screen: the lines of a paragraph or a list item joined into one line (the files
    // are wrapped for an editor, which would break a phone's lines mid-sentence), headings in capitals
    // without their
    // '#', code marks (backquotes) removed, one empty line between paragraphs. Separator lines stay alone.
    static std::string Readable(const std::string& text);
};

} // namespace game
