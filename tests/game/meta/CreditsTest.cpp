// The credits: the committed CREDITS.md and every licence text it names, in order; a named text that is
// missing fails the whole read (with its log line) instead of printing half the credits.
#include "game/meta/Credits.h"

#include "engine/io/Files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Checks how the credits text is gathered from a folder and reflowed for reading. One test runs on
// the committed assets; the others that read files build a small folder with Scratch, fill it with
// Write and pass it to Credits::Text. Scratch deletes what an earlier run left under the same
// name, so each test needs a name of its own. The reflow is tested on plain strings.
std::filesystem::path Scratch(const std::string& name) {
    auto dir = std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / "credits" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Licenses");
    return dir;
}

// Binary mode keeps line ends as given on every platform. The stream is a temporary, so the file
// is closed on return; its folder must already exist.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

TEST(CreditsTest, CommittedCreditsCarryEveryLicenceText) {
    auto text = game::Credits::Text(std::filesystem::path(BRELLO_SOURCE_DIR) / "assets");
    ASSERT_TRUE(text.has_value());
    for (const char* part :
         {"# Credits", "---------- Licenses/flag-icons-MIT.txt ----------",
          "Copyright (c) 2013 Panayiotis Lipiridis", "---------- Licenses/world-atlas-ISC.txt",
          "Permission to use, copy, modify, and/or distribute", "Licenses/world-countries-ODbL.txt",
          "Licenses/i18n-iso-countries-MIT.txt", "Fonts/Comfortaa-OFL.txt"}) {
        EXPECT_NE(text->find(part), std::string::npos) << part;
    }
}

TEST(CreditsTest, TextsFollowInTheOrderNamedOnceEach) {
    auto dir = Scratch("order");
    // Named b, a, b: alphabetical order would put AAA first, and following each mention would
    // print BBB twice.
    Write(dir / "CREDITS.md",
          "Flags (`Licenses/b.txt`), maps (`Licenses/a.txt`), flags again (`Licenses/b.txt`).\n");
    Write(dir / "Licenses" / "a.txt", "AAA");
    Write(dir / "Licenses" / "b.txt", "BBB");
    auto text = game::Credits::Text(dir);
    ASSERT_TRUE(text.has_value());
    EXPECT_LT(text->find("BBB"), text->find("AAA"));
    // First and last place are the same, so the text occurs once.
    EXPECT_EQ(text->find("BBB"), text->rfind("BBB"));
}

TEST(CreditsTest, MissingFilesFailTheRead) {
    auto dir = Scratch("missing");
    // Has to come before the Write below, while the folder still lacks the file.
    EXPECT_FALSE(game::Credits::Text(dir).has_value()); // no CREDITS.md
    Write(dir / "CREDITS.md", "A picture (`Licenses/gone.txt`).\n");
    EXPECT_FALSE(game::Credits::Text(dir).has_value());
}

TEST(CreditsTest, PathsLeavingTheFolderAreNotFollowed) {
    auto dir = Scratch("escape");
    // A real file just where the relative path leads, so following it would bring SECRET into the
    // text. The search minds letter case, so the path's own "secret.txt" does not match.
    Write(dir.parent_path() / "secret.txt", "SECRET");
    Write(dir / "CREDITS.md", "Nothing outside (`../secret.txt`), nor `/etc/secret.txt`.\n");
    auto text = game::Credits::Text(dir);
    // Unlike a missing licence, a path outside the folder does not fail the read.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->find("SECRET"), std::string::npos);
}

// The reflow for a phone: paragraphs and list items become one line each, headings lose their marks, code
// marks go, and the blocks keep one empty line between them.
TEST(CreditsTest, ReadableJoinsWrappedLinesAndDropsMarkup) {
    // A line break inside a block becomes one space, but a list mark starts a new line: "Terms:"
    // stays apart from "1. Definitions.", whose two wrapped lines are joined to it. "(c)" at the
    // start of a line is no list mark, and a lone "#" disappears.
    const struct {
        const char* source;
        const char* readable;
    } cases[] = {
        {"# Credits\n\nEvery asset, where it comes from\nand its licence.\n",
         "CREDITS\n\nEvery asset, where it comes from and its licence."},
        {"## 2D\n\n- Flags (`Flags/`): the set,\n  `flag-icons` 7.6.0.\n- Emoji: Twemoji.\n",
         "2D\n\n- Flags (Flags/): the set, flag-icons 7.6.0.\n- Emoji: Twemoji."},
        {"Terms:\n1. Definitions.\n   \"License\" shall mean\n   the terms.\n",
         "Terms:\n1. Definitions. \"License\" shall mean the terms."},
        {"text\n\n---------- Licenses/a.txt ----------\n\nMIT License\r\n\r\nCopyright\n",
         "text\n\n---------- Licenses/a.txt ----------\n\nMIT License\n\nCopyright"},
        {"a\n\n\n\nb\n#\n", "a\n\nb"},
        {"- Open Sans, data copyright\n  (c) 2010 Google.\n", "- Open Sans, data copyright (c) 2010 Google."},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::Credits::Readable(c.source), c.readable) << c.source;
    }
}
