// The save record: the new record per catalogue size, the file's exact form, unlocks, and reading older or
// damaged files without losing progress or leaving an index out of range.
#include "game/core/GameData.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using game::GameData;

// The constructor takes the character count, then the hat count. Item 0 of each list starts
// unlocked with an ads count of 2, and the hats' other counts are 0.
TEST(GameDataTest, NewRecordOwnsItemZeroOfEachList) {
    GameData d(20, 12);
    ASSERT_EQ(d.UnlockedCharacters.size(), 20u);
    EXPECT_TRUE(d.UnlockedCharacters[0]);
    EXPECT_EQ(std::count(d.UnlockedCharacters.begin(), d.UnlockedCharacters.end(), true), 1);
    EXPECT_EQ(d.AdsWatchedHats, (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.AdsWatchedCharacters[0], 2);
    EXPECT_EQ(d.UnlockedHats.size(), 12u);
}

// The whole text is compared, so renaming or reordering a key, adding a space or printing the
// float as 0 instead of 0.0 fails here.
TEST(GameDataTest, SerialisesCompactlyInFieldOrder) {
    EXPECT_EQ(
        GameData(3, 2).ToJson(),
        "{\"Gems\":0,\"CurrentTheme\":0,\"CurrentLevel\":0,\"CurrentTournament\":0,\"CurrentLevels\":[],"
        "\"SelectedCharacter\":0,\"SelectedColor\":0,\"SelectedHat\":0,\"RewardProgress\":0.0,"
        "\"UnlockedCharacters\":[true,false,false],\"UnlockedHats\":[true,false],"
        "\"AdsWatchedCharacters\":[2,0,0],\"AdsWatchedHats\":[2,0],\"AnsweredQuestions1\":[],"
        "\"AnsweredQuestions2\":[],\"AnsweredQuestions3\":[]}");
}

TEST(GameDataTest, UnlocksSelectAndCharge) {
    GameData d(5, 4);
    d.Gems = 500;
    // The price comes off the gems, 500 - 150 = 350, and the unlocked item also becomes the
    // selected one.
    d.UnlockCharacter(3, 150);
    EXPECT_EQ(d.Gems, 350);
    EXPECT_TRUE(d.UnlockedCharacters[3]);
    EXPECT_EQ(d.SelectedCharacter, 3);
    d.UnlockHat(2, 0);
    EXPECT_EQ(d.SelectedHat, 2);
    EXPECT_EQ(d.Gems, 350);
    EXPECT_FALSE(d.AreAllHatsUnlocked());
    EXPECT_FALSE(GameData(3, 2).AreAllHatsUnlocked()); // only hat 0 owned
    // With one item per list, the new record already owns everything.
    EXPECT_TRUE(GameData(1, 1).AreAllHatsUnlocked());
    // Sets the flags directly, so no gems are charged and the selection stays at 3.
    d.UnlockedCharacters.assign(5, true);
    EXPECT_TRUE(d.AreAllCharactersUnlocked());
}

TEST(GameDataTest, RoundTripKeepsEveryField) {
    GameData d(4, 3);
    d.Gems = 1234;
    d.CurrentLevel = 7;
    d.CurrentTournament = 2;
    // 0.75 is exact in binary, so rounding cannot blur the comparison.
    d.RewardProgress = 0.75f;
    d.AnsweredQuestions1 = {5, 9, 11};
    // Leaves 1234 - 100 = 1134 gems and hat 1 selected, so the trip also carries a changed list
    // and selection.
    d.UnlockHat(1, 100);
    auto back = GameData::FromJson(d.ToJson(), GameData(4, 3));
    ASSERT_TRUE(back);
    // Comparing the two texts covers a new field as soon as ToJson writes it.
    EXPECT_EQ(back->ToJson(), d.ToJson());
}

TEST(GameDataTest, OlderAndDamagedFilesKeepTheirProgress) {
    testing_support::LogCapture log;
    // Supplies both the list lengths, 5 and 4, and the values for whatever the file lacks.
    const GameData fresh(5, 4);
    // An older file: fewer items, some keys missing, one of the wrong type, an unknown key.
    auto d = GameData::FromJson(
        R"({"Gems":"lots","CurrentLevel":3,"UnlockedCharacters":[true,true],"AdsWatchedCharacters":[2,1],
            "UnlockedHats":[],"SelectedCharacter":1,"Future":42})",
        fresh);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Gems, 0); // wrong type: the new-record value
    EXPECT_TRUE(log.Contains("'Gems' has the wrong type"));
    EXPECT_EQ(d->CurrentLevel, 3);
    // The two stored flags are kept and three locked ones are added to reach 5.
    EXPECT_EQ(d->UnlockedCharacters, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(d->AdsWatchedCharacters, (std::vector<int>{2, 1, 0, 0, 0}));
    EXPECT_EQ(d->UnlockedHats, fresh.UnlockedHats); // an empty list keeps item 0 owned
    EXPECT_EQ(d->AdsWatchedHats, fresh.AdsWatchedHats);
    EXPECT_EQ(d->SelectedCharacter, 1);

    // With 5 characters and 4 hats, 99 is past the end and -2 is below zero; both go back to item
    // 0.
    auto outOfRange = GameData::FromJson(R"({"SelectedCharacter":99,"SelectedHat":-2})", fresh);
    ASSERT_TRUE(outOfRange);
    EXPECT_EQ(outOfRange->SelectedCharacter, 0);
    EXPECT_EQ(outOfRange->SelectedHat, 0);

    // One bad field is replaced, but text that is not a complete JSON object yields no record at
    // all, even when it is valid JSON such as an array or null.
    for (const char* bad : {"", "not json", "[1,2]", "{\"Gems\":", "null"}) {
        EXPECT_FALSE(GameData::FromJson(bad, fresh)) << bad;
    }
}
