// Measuring and breaking text: advances add up, wrapping happens at spaces (long words break between
// letters), line breaks and alignment place the lines, auto-size finds the largest size that fits, inline
// sprites take room, and the game's fonts have every letter of its languages.
#include "engine/ui/TextLayout.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    testing_support::TestWorld world{"ui"};
    std::shared_ptr<Font> font = Font::Named("text");

    float Width(const std::string& text, float size) {
        TextStyle style;
        style.fontSize = size;
        style.wrap = false;
        return TextLayout::Measure(RichText::Parse(text), *font, nullptr, style, 0.0f).x;
    }
    std::vector<std::string> LinesOf(const std::string& text, float width, float size = 40.0f) {
        TextStyle style;
        style.fontSize = size;
        auto items = RichText::Parse(text);
        auto layout = TextLayout::Build(items, *font, nullptr, style, Rect{{0, 0}, {width, 1000}});
        std::vector<std::string> out;
        for (const auto& line : layout.Lines()) {
            std::string s;
            for (size_t i = line.begin; i < line.end; ++i) {
                Utf8::Append(s, items[i].codePoint);
            }
            out.push_back(s);
        }
        return out;
    }
};

} // namespace

TEST_F(TextLayoutTest, WidthsAddUpAndScaleWithTheFontSize) {
    ASSERT_TRUE(font);
    float a = Width("Quiz", 40.0f);
    float b = Width("Time", 40.0f);
    EXPECT_GT(a, 40.0f); // four letters are wider than one em
    EXPECT_NEAR(Width("Quiz", 80.0f), 2.0f * a, 1e-3f);
    EXPECT_NEAR(Width("QuizTime", 40.0f), a + b, 2.0f); // kerning may nudge the join
    EXPECT_NEAR(Width("Quiz   ", 40.0f), a, 1e-3f);     // trailing spaces take no width
    EXPECT_GT(Width("<b>Quiz</b>", 40.0f), a);          // bold is wider
    EXPECT_EQ(Width("", 40.0f), 0.0f);
    // One line is ascender to descender high; each further line adds the line height.
    TextStyle style;
    style.fontSize = 50.0f;
    glm::vec2 one = TextLayout::Measure(RichText::Parse("A"), *font, nullptr, style, 0.0f);
    glm::vec2 three = TextLayout::Measure(RichText::Parse("A\nB\nC"), *font, nullptr, style, 0.0f);
    EXPECT_NEAR(one.y, (font->Ascender() - font->Descender()) * 50.0f, 1e-3f);
    EXPECT_NEAR(three.y - one.y, 2.0f * font->LineHeight() * 50.0f, 1e-3f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksWordsLongerThanALine) {
    float word = Width("answer", 40.0f);
    float space = Width("answer answer", 40.0f) - 2 * word;
    // Room for two words per line.
    float width = 2 * word + space + 5.0f;
    EXPECT_EQ(LinesOf("answer answer answer answer answer", width),
              (std::vector<std::string>{"answer answer", "answer answer", "answer"}));
    // Several spaces at a break are swallowed; a newline always breaks, also twice in a row.
    EXPECT_EQ(LinesOf("answer    answer answer", word + 10.0f),
              (std::vector<std::string>{"answer   ", "answer", "answer"}));
    EXPECT_EQ(LinesOf("one\n\ntwo", 1000.0f), (std::vector<std::string>{"one", "", "two"}));
    // A word wider than the line breaks between letters, never leaving a line empty.
    auto parts = LinesOf("Supercalifragilistic", word);
    ASSERT_GE(parts.size(), 2u);
    std::string joined;
    for (const auto& part : parts) {
        EXPECT_FALSE(part.empty());
        joined += part;
    }
    EXPECT_EQ(joined, "Supercalifragilistic");
    // Even a line narrower than one letter holds one letter.
    EXPECT_EQ(LinesOf("ab", 1.0f), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
    auto items = RichText::Parse("Hi\nHello there");
    Rect rect{{-300, -200}, {600, 400}};
    TextStyle style;
    style.fontSize = 40.0f;
    for (auto align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        for (auto vertical : {TextVerticalAlign::Top, TextVerticalAlign::Middle, TextVerticalAlign::Bottom}) {
            style.align = align;
            style.verticalAlign = vertical;
            auto layout = TextLayout::Build(items, *font, nullptr, style, rect);
            ASSERT_EQ(layout.Lines().size(), 2u);
            for (const auto& line : layout.Lines()) {
                float left = line.x, right = line.x + line.width;
                if (align == TextAlign::Left)
                    EXPECT_NEAR(left, -300.0f, 1e-3f);
                if (align == TextAlign::Right)
                    EXPECT_NEAR(right, 300.0f, 1e-3f);
                if (align == TextAlign::Center)
                    EXPECT_NEAR(left + right, 0.0f, 1e-3f);
            }
            float top = layout.Lines().front().baseline + font->Ascender() * 40.0f;
            float bottom = layout.Lines().back().baseline + font->Descender() * 40.0f;
            if (vertical == TextVerticalAlign::Top)
                EXPECT_NEAR(top, 200.0f, 1e-3f);
            if (vertical == TextVerticalAlign::Bottom)
                EXPECT_NEAR(bottom, -200.0f, 1e-3f);
            if (vertical == TextVerticalAlign::Middle)
                EXPECT_NEAR(top + bottom, 0.0f, 1e-3f);
        }
    }
}

TEST_F(TextLayoutTest, AutoSizeFindsTheLargestSizeThatFits) {
    auto items = RichText::Parse("Which country has the most islands in the world?");
    Rect rect{{0, 0}, {700, 220}};
    TextStyle style;
    float size = TextLayout::FitFontSize(items, *font, nullptr, style, rect, 20.0f, 120.0f);
    EXPECT_GT(size, 20.0f);
    EXPECT_LT(size, 120.0f);
    style.fontSize = size;
    glm::vec2 fitted = TextLayout::Measure(items, *font, nullptr, style, rect.size.x);
    EXPECT_LE(fitted.y, rect.size.y + 0.01f);
    style.fontSize = size + 1.0f; // one size larger does not fit
    EXPECT_GT(TextLayout::Measure(items, *font, nullptr, style, rect.size.x).y, rect.size.y);
    // Short text stops at the upper limit; text that never fits gets the lower one.
    EXPECT_EQ(TextLayout::FitFontSize(RichText::Parse("Hi"), *font, nullptr, style, rect, 20.0f, 120.0f),
              120.0f);
    EXPECT_EQ(TextLayout::FitFontSize(items, *font, nullptr, style, Rect{{0, 0}, {50, 10}}, 20.0f, 120.0f),
              20.0f);
}

TEST_F(TextLayoutTest, InlineSpritesTakeRoomOnTheLine) {
    auto texture = Texture::FromPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
    SpriteList sprites{std::make_shared<Sprite>(texture, glm::vec4(0, 0, 64, 32))}; // twice as wide as high
    TextStyle style;
    style.fontSize = 40.0f;
    style.wrap = false;
    float plain = TextLayout::Measure(RichText::Parse(" claimed"), *font, &sprites, style, 0).x;
    float with = TextLayout::Measure(RichText::Parse("<sprite=0> claimed"), *font, &sprites, style, 0).x;
    EXPECT_NEAR(with - plain, TextLayout::SPRITE_HEIGHT * 40.0f * 2.0f + 0.08f * 40.0f, 1e-3f);
    // A sprite the set does not have takes no room.
    EXPECT_NEAR(TextLayout::Measure(RichText::Parse("<sprite=7> claimed"), *font, &sprites, style, 0).x,
                plain, 1e-3f);
}

TEST_F(TextLayoutTest, CaretPositionsFollowTheText) {
    auto items = RichText::Parse("Ayşe", false);
    TextStyle style;
    style.fontSize = 40.0f;
    style.wrap = false;
    auto layout = TextLayout::Build(items, *font, nullptr, style, Rect{{0, 0}, {500, 60}});
    float previous = -1.0f;
    for (size_t i = 0; i <= items.size(); ++i) {
        float x = layout.CaretPosition(i).x;
        EXPECT_GT(x, previous);
        previous = x;
        EXPECT_EQ(layout.IndexAt(layout.CaretPosition(i) + glm::vec2(0.5f, 10.0f)), i);
    }
}

TEST_F(TextLayoutTest, TheGameFontsHaveEveryLetterOfItsLanguages) {
    const std::u32string letters =
        U"ÇĞİıÖŞÜçğöşü ÄÖÜäöüß ÀÂÆÇÈÉÊËÎÏÔŒÙÛŸàâæçèéêëîïôœùûÿ ÁÉÍÑÓÚÜáéíñóúü¡¿ ĲĳËëÏï €";
    for (const char* role : {"text", "display"}) {
        auto face = Font::Named(role);
        ASSERT_TRUE(face) << role;
        for (char32_t c : letters) {
            if (c != U' ') {
                EXPECT_TRUE(face->HasCharacter(c))
                    << role << " lacks U+" << std::hex << static_cast<unsigned>(c);
            }
        }
        // A rendered glyph has a place in the atlas, with its edge (128) inside its box.
        const Glyph& g = face->GetGlyph(U'ğ');
        ASSERT_GE(g.page, 0);
        EXPECT_LT(g.plane.x, g.plane.z);
        EXPECT_LT(g.plane.y, g.plane.w);
        EXPECT_GT(g.plane.w, face->Ascender() * 0.5f); // the breve stands above the x-height
    }
    EXPECT_TRUE(font->Bold()); // the text font brings its bold face, sharing the atlas
    EXPECT_EQ(&font->Bold()->Atlas(), &font->Atlas());
    EXPECT_EQ(&Font::Named("display")->Atlas(), &font->Atlas()); // all named fonts batch together
}

// "textBold" names the file that is also "text"'s bold face: whichever role comes first, the world opens it
// once and both roles draw the same glyphs.
TEST(FontRolesTest, AFileTwoRolesNameIsOpenedOnce) {
    for (bool boldRoleFirst : {false, true}) {
        testing_support::TestWorld world{"ui"};
        std::shared_ptr<Font> boldRole = boldRoleFirst ? Font::Named("textBold") : nullptr;
        std::shared_ptr<Font> text = Font::Named("text");
        if (!boldRoleFirst) {
            boldRole = Font::Named("textBold");
        }
        ASSERT_TRUE(text && text->Bold() && boldRole) << boldRoleFirst;
        EXPECT_EQ(boldRole, text->Bold()) << boldRoleFirst;
        EXPECT_NE(boldRole, text);
    }
}
