// The localization table: lookups with and without parameters, the player's language, and every fallback
// (missing key, unknown language, a table that does not parse).
#include "game/ui/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/BuiltinLocalization.h"
#include "game/ui/LocalizedLabel.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Exercises the text table through its static calls: formatting, lookup, choice of the language
// section and recovery from bad input. Load, LoadShipped and UseLanguage replace state that later
// lookups read, so the order of calls inside a test matters. Lookups fall back in steps, from the
// chosen language to English and then to the key itself, while a rejected table is replaced by the
// built-in English. The last test ties that built-in copy to the shipped file, so the two have to
// be edited together.
class LocalizationTest : public ::testing::Test {
protected:
    TestWorld world{"localization"};
};

} // namespace

TEST_F(LocalizationTest, ALabelShowsTheTextOfItsKeyAfterCreation) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Canvas");
    engine::Label& label = engine::UiFactory::CreateLabel(canvas.Owner(), "Claim", "claimed", 60, {600, 100});
    // No key is set on the component: it takes the label's initial text, "claimed", as its key and
    // has replaced the text after one frame.
    auto& localized = label.Owner().AddComponent<LocalizedLabel>();
    world.Step();
    EXPECT_EQ(label.Text(), "CLAIMED");
    EXPECT_EQ(localized.key, "claimed");
}

TEST_F(LocalizationTest, ParametersFillThePlaceholders) {
    EXPECT_EQ(Localization::GetLine("game_round", {"3"}), "ROUND 3");
    EXPECT_EQ(Localization::GetLine("shop_earngems", {"500"}), "+500 GEMS");
    // Doubled braces stand for literal ones, so "{{0}}" comes out as "{0}" and takes no parameter.
    // A width after the comma pads to that many characters: "ab" in 4 gets two spaces in front,
    // and in -4 two behind. Other markup and surplus parameters have no effect.
    const struct {
        const char* text;
        std::vector<std::string> parameters;
        const char* expected;
    } cases[] = {
        {"{0} of {1}", {"2", "5"}, "2 of 5"},      {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} is {0}", {"x"}, "{0} is x"},       {"[{0,4}] [{0,-4}]", {"ab"}, "[  ab] [ab  ]"},
        {"<sprite=2> {0}", {"9"}, "<sprite=2> 9"}, {"no placeholders", {"unused"}, "no placeholders"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Localization::Format(c.text, c.parameters), c.expected) << c.text;
    }
    // A placeholder without its parameter leaves the text as it is, logged once.
    LogCapture log;
    // Index 1 asks for a second parameter and there is one. The third argument is the name that
    // the log line carries.
    EXPECT_EQ(Localization::Format("ROUND {1}", {"3"}, "game_round"), "ROUND {1}");
    EXPECT_EQ(Localization::Format("ROUND {1}", {"3"}, "game_round"), "ROUND {1}");
    EXPECT_EQ(log.Count("Failed to format 'game_round'"), 1);
    // Neither a name in braces nor an unclosed brace is a usable placeholder; both texts come back
    // unchanged.
    EXPECT_EQ(Localization::Format("{x}", {}), "{x}");
    EXPECT_EQ(Localization::Format("open {0", {"1"}), "open {0");
}

TEST_F(LocalizationTest, AMissingKeyShowsTheKeyAndIsLoggedOnce) {
    // Capturing starts before the first lookup, since the second one adds no line.
    LogCapture log;
    EXPECT_EQ(Localization::GetLine("no_such_key"), "no_such_key");
    EXPECT_EQ(Localization::GetLine("no_such_key"), "no_such_key");
    EXPECT_EQ(log.Count("Localization key 'no_such_key' is missing."), 1);
}

TEST_F(LocalizationTest, TheStoredLanguagePicksItsSectionAndUnknownOnesReadEnglish) {
    // A null title means that just the section is checked for that row.
    const struct {
        const char* stored;
        const char* section;
        const char* title;
    } cases[] = {
        {"en", "en", "GAME OVER"},                               // the default
        {"DE", "de", "SPIEL VORBEI"},                            // picker codes are upper case
        {"tr", "tr", nullptr},        {"XX", "en", "GAME OVER"}, // not in the table
        {"", "en", "GAME OVER"},
    };
    for (const auto& c : cases) {
        engine::Settings::SetString("language", c.stored);
        // Loaded again for each stored code, so the section is checked from a new start: "DE"
        // finds "de", and "XX" ends at "en".
        ASSERT_TRUE(Localization::LoadShipped());
        EXPECT_EQ(Localization::CurrentLanguage(), c.section) << c.stored;
        if (c.title != nullptr) {
            EXPECT_EQ(Localization::GetLine("gameover_title"), c.title) << c.stored;
        }
    }
    // A key that a language lacks reads its English text.
    Localization::Load(R"({"en": {"a": "A", "b": "B"}, "de": {"a": "Ä"}})", "test table");
    // Chosen by a direct call instead of the stored setting; here too the upper case code finds
    // the lower case section.
    Localization::UseLanguage("DE");
    EXPECT_EQ(Localization::GetLine("a"), "Ä");
    EXPECT_EQ(Localization::GetLine("b"), "B");
}

TEST_F(LocalizationTest, ATableThatDoesNotParseFallsBackToTheBuiltInEnglish) {
    // The inputs fail at different stages. The German one is valid JSON, yet it is refused because
    // a table needs an English section to fall back on.
    const char* bad[] = {
        "{\"en\": {\"claimed\": ",               // cut off
        "[\"en\"]",                              // not an object
        "{\"en\": {\"claimed\": 5}}",            // not a text
        "{\"de\": {\"claimed\": \"ERHALTEN\"}}", // no English
        "",
    };
    for (const char* text : bad) {
        // One capture per text, so a line logged for an earlier table can't satisfy this check.
        LogCapture log;
        EXPECT_FALSE(Localization::Load(text, "broken table")) << text;
        EXPECT_TRUE(log.Contains("Failed to load 'broken table': ")) << text;
        // A failed load still leaves something usable: the language is English and lookups, with
        // or without parameters, give the built-in texts.
        EXPECT_EQ(Localization::CurrentLanguage(), "en");
        EXPECT_EQ(Localization::GetLine("claimed"), "CLAIMED") << text;
        EXPECT_EQ(Localization::GetLine("game_round", {"2"}), "ROUND 2");
    }
    // A component with a broken table of its own does the same.
    auto& component = engine::GameObject::Create("Localization").AddComponent<Localization>();
    component.json = "not json";
    // The component returns no result to check, so a lookup after its first frame stands in for
    // it.
    world.Step();
    EXPECT_EQ(Localization::GetLine("new_hat"), "NEW HAT!");
}

TEST_F(LocalizationTest, TheBuiltInTextsAreTheShippedEnglishAndCoverTheKeysTheCodeUses) {
    auto text = engine::Resources::LoadText(Localization::TABLE_PATH);
    ASSERT_TRUE(text);
    auto table = engine::Json::Parse(*text);
    ASSERT_TRUE(table);
    const auto& shipped = (*table)["en"];
    // Walks the built-in list, so a key that exists just in the shipped file goes unreported here.
    for (const auto& [key, english] : BuiltinLocalization::English()) {
        // Asserted because the next line reads the value and needs the key to exist.
        ASSERT_TRUE(shipped.contains(key)) << key;
        EXPECT_EQ(shipped[key].get<std::string>(), english) << key;
    }
    // Kept by hand: a newly used key belongs in this list and in the built-in texts.
    for (const char* key : {"game_round", "speed_bonus", "question_feedback_1", "question_feedback_2",
                            "question_feedback_3", "shop_earngems", "claimed", "new_character", "new_hat"}) {
        EXPECT_TRUE(BuiltinLocalization::English().contains(key)) << key;
    }
    // Every language has every English key.
    for (const auto& [code, section] : table->items()) {
        // One direction only: extra keys in another language are not reported.
        for (const auto& [key, english] : shipped.items()) {
            EXPECT_TRUE(section.contains(key)) << code << "/" << key;
        }
    }
}
