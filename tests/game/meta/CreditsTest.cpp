// The credits: the committed CREDITS.md and every licence text it names, in order; a named text that is
// missing fails the whole read (with its log line) instead of printing half the credits.
#include "game/meta/Credits.h"

#include "engine/io/Files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

std::filesystem::path Scratch(const std::string& name) {
    auto dir = std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / "credits" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Licenses");
    return dir;
}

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
    Write(dir / "CREDITS.md",
          "Flags (`Licenses/b.txt`), maps (`Licenses/a.txt`), flags again (`Licenses/b.txt`).\n");
    Write(dir / "Licenses" / "a.txt", "AAA");
    Write(dir / "Licenses" / "b.txt", "BBB");
    auto text = game::Credits::Text(dir);
    ASSERT_TRUE(text.has_value());
    EXPECT_LT(text->find("BBB"), text->find("AAA"));
    EXPECT_EQ(text->find("BBB"), text->rfind("BBB"));
}

TEST(CreditsTest, MissingFilesFailTheRead) {
    auto dir = Scratch("missing");
    EXPECT_FALSE(game::Credits::Text(dir).has_value()); // no CREDITS.md
    Write(dir / "CREDITS.md", "A picture (`Licenses/gone.txt`).\n");
    EXPECT_FALSE(game::Credits::Text(dir).has_value());
}

TEST(CreditsTest, PathsLeavingTheFolderAreNotFollowed) {
    auto dir = Scratch("escape");
    Write(dir.parent_path() / "secret.txt", "SECRET");
    Write(dir / "CREDITS.md", "Nothing outside (`../secret.txt`), nor `/etc/secret.txt`.\n");
    auto text = game::Credits::Text(dir);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->find("SECRET"), std::string::npos);
}
