// The label markup: inline sprites, colours and bold, unknown tags kept as text, and UTF-8 in and out.
#include "engine/ui/RichText.h"

#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The characters of the items as UTF-8, with "[N]" for sprite N.
std::string Flatten(const std::vector<TextItem>& items) {
    std::string out;
    for (const auto& item : items) {
        if (item.IsSprite()) {
            out += "[" + std::to_string(item.sprite) + "]";
        } else {
            Utf8::Append(out, item.codePoint);
        }
    }
    return out;
}

} // namespace

TEST(RichTextTest, SpriteTagsBecomeInlineSprites) {
    auto items = RichText::Parse("<sprite=2> claimed");
    ASSERT_EQ(items.size(), 9u);
    EXPECT_TRUE(items[0].IsSprite());
    EXPECT_EQ(items[0].sprite, 2);
    EXPECT_EQ(Flatten(items), "[2] claimed");
    EXPECT_EQ(Flatten(RichText::Parse("a<sprite=\"10\">b<SPRITE=0>")), "a[10]b[0]");
}

TEST(RichTextTest, UnknownOrBrokenTagsStayText) {
    const char* cases[][2] = {
        {"<i>hi</i>", "<i>hi</i>"},
        {"I <3 quizzes", "I <3 quizzes"},
        {"a < b > c", "a < b > c"},
        {"<sprite=x>", "<sprite=x>"},
        {"<sprite=>", "<sprite=>"},
        {"<color=nope>x</color>", "<color=nope>x"}, // the stray closing tag is a known tag: dropped
        {"<b", "<b"},
        {"<<b>x</b>", "<x"},
        {"Player<1>", "Player<1>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Flatten(RichText::Parse(c[0])), c[1]) << c[0];
    }
    // With rich text off every tag is literal.
    EXPECT_EQ(Flatten(RichText::Parse("<b>Ana</b><sprite=1>", false)), "<b>Ana</b><sprite=1>");
}

TEST(RichTextTest, ColourAndBoldApplyToTheirSpanAndNest) {
    auto items = RichText::Parse("a<color=#ff000080>b<b>c<color=green>d</color>e</b></color>f");
    ASSERT_EQ(Flatten(items), "abcdef");
    EXPECT_FALSE(items[0].hasColor);
    EXPECT_TRUE(items[1].hasColor);
    EXPECT_NEAR(items[1].color.x, 1.0f, 1e-6f);
    EXPECT_NEAR(items[1].color.w, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(items[1].bold);
    EXPECT_TRUE(items[2].bold);
    EXPECT_EQ(items[3].color, glm::vec4(0, 1, 0, 1));
    EXPECT_TRUE(items[4].hasColor);
    EXPECT_NEAR(items[4].color.x, 1.0f, 1e-6f); // back to the outer colour
    EXPECT_TRUE(items[4].bold);
    EXPECT_FALSE(items[5].hasColor);
    EXPECT_FALSE(items[5].bold);
    glm::vec4 c;
    EXPECT_TRUE(RichText::ParseColor("#0f8", c));
    EXPECT_EQ(c, glm::vec4(0.0f, 1.0f, 8 / 15.0f, 1.0f));
    EXPECT_TRUE(RichText::ParseColor("orange", c));
    EXPECT_FALSE(RichText::ParseColor("#12345", c));
}

TEST(RichTextTest, Utf8LettersOfEveryLanguageSurviveParsing) {
    const std::string text = "Ğüşıöç İĞÜŞÖÇ Größe Straße Élève ça Ñandú ¿qué? ĳsbeer €";
    auto items = RichText::Parse("<b>" + text + "</b>");
    EXPECT_EQ(Flatten(items), text);
    EXPECT_EQ(items[1].codePoint, U'ü');
    EXPECT_EQ(Utf8::Length(text), Utf8::Decode(text).size());
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(text)), text);
    // Four-byte characters, and bytes that are not UTF-8, which show as replacement marks one at a time.
    EXPECT_EQ(Utf8::Decode("\xF0\x9F\x98\x80"), std::u32string(1, char32_t(0x1F600)));
    EXPECT_EQ(Utf8::Decode("a\xC3(b"), (std::u32string{U'a', Utf8::REPLACEMENT, U'(', U'b'}));
    EXPECT_EQ(Utf8::Decode("\xC0\xAF"), (std::u32string{Utf8::REPLACEMENT, Utf8::REPLACEMENT})); // overlong
    EXPECT_EQ(Utf8::Decode("\xED\xA0\x80").front(), Utf8::REPLACEMENT); // a surrogate
    EXPECT_EQ(Utf8::Decode("\xE2\x82"), (std::u32string{Utf8::REPLACEMENT, Utf8::REPLACEMENT})); // cut short
    EXPECT_EQ(Utf8::OffsetOf("aü€b", 3), 6u);
}
