// Level and question files: what parses, what is refused, and the picture resource an image reference names.
#include "game/content/Levels.h"
#include "game/content/Questions.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using game::Levels;
using game::Question;
using game::Questions;

// The query and the folders are cut off first, then the last extension: "a.b.png" keeps "a.b". A
// name without an extension, or with nothing before it as in ".png", gives an empty path.
TEST(ContentParsingTest, ImageReferenceNamesThePictureByItsStem) {
    const std::pair<const char*, const char*> cases[] = {
        {"folder/pic.png?x=1", "Images/pic"},
        {"pic.png", "Images/pic"},
        {"https://storage.example/b/o/flags/tr.jpg?alt=media", "Images/tr"},
        {"a.b.png", "Images/a.b"},
        {"", ""},
        {"no_extension", ""},
        {"dir/.png", ""},
    };
    for (const auto& [reference, expected] : cases) {
        EXPECT_EQ(Question::ImageResourcePath(reference), expected) << reference;
    }
}

TEST(ContentParsingTest, LevelsNeedAtLeastOneLevelWithTournaments) {
    std::string error;
    // The unknown key "extra" and the second tournament's absent "round" must not stop the file
    // from parsing.
    auto ok = Levels::Parse(R"({"levels":[{"id":"1","name":"Turkey","countryCode":"TR","extra":1,
        "tournaments":[{"id":"a","questiontype":1,"round":5},{"id":"b","questiontype":3}]}]})",
                            error);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->levels.size(), 1u);
    EXPECT_EQ(ok->levels[0].name, "Turkey");
    EXPECT_EQ(ok->levels[0].tournaments[1].questiontype, 3);

    // The second text shows that a level without tournaments does not count as a level, so a file
    // holding nothing else is refused like an empty list.
    for (const char* bad :
         {R"({"levels":[]})", R"({"levels":[{"name":"x","tournaments":[]}]})", R"({})", "[]", "garbage"}) {
        EXPECT_FALSE(Levels::Parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ContentParsingTest, QuestionsTheMatchCannotPlayAreSkipped) {
    // Captures from before the parse, because the skipped questions are counted by their log
    // lines.
    testing_support::LogCapture log;
    std::string error;
    auto q = Questions::Parse(R"({"questions":[
        {"id":1,"title":"Capital?","image":"","answers":["Ankara","Izmir"],"correctAnswer":0,"countryCode":"TR"},
        {"id":2,"title":"One answer","answers":["x"],"correctAnswer":0,"countryCode":"TR"},
        {"id":3,"title":"Out of range","answers":["x","y"],"correctAnswer":2,"countryCode":"TR"},
        {"id":4,"title":"Ok","answers":["a","b","c","d"],"correctAnswer":3,"countryCode":"de"}]})",
                              error);
    ASSERT_TRUE(q);
    // Question 2 has a single answer, and question 3 points at index 2 where only 0 and 1 exist.
    // The rest close up, so question 4 lands at index 1, even without an "image" key.
    ASSERT_EQ(q->questions.size(), 2u);
    EXPECT_EQ(q->questions[0].answers[0], "Ankara");
    EXPECT_EQ(q->questions[1].id, 4);
    EXPECT_EQ(log.Count("Skipping question"), 2);
    // A "questions" value that is no array fails the whole file, whereas a bad entry costs only
    // itself.
    EXPECT_FALSE(Questions::Parse("{\"questions\":5}", error));
}
