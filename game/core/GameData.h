// The player's save record: gems, level and tournament position, owned and selected items, ad-watch counts,
// answered questions and chest progress. One instance lives in GameManager::GameData() for the whole run; the
// code that changes a field calls DataManager::Save() right after. ToJson/FromJson give the file's form: one
// compact JSON object, keys in field order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

class GameData {
public:
    // A new record for a catalogue of `characterAmount` models and `hatAmount` hats (each at least 1):
    // item 0 of each list owned, with its two ads counted.
    GameData(int characterAmount, int hatAmount);

    int Gems = 0;
    int CurrentTheme = 0;
    int CurrentLevel = 0;
    int CurrentTournament = 0;
    std::vector<int> CurrentLevels;
    int SelectedCharacter = 0;
    int SelectedColor = 0;
    int SelectedHat = 0;
    float RewardProgress = 0.0f;
    std::vector<bool> UnlockedCharacters;
    std::vector<bool> UnlockedHats;
    std::vector<int> AdsWatchedCharacters;
    std::vector<int> AdsWatchedHats;
    std::vector<int> AnsweredQuestions1;
    std::vector<int> AnsweredQuestions2;
    std::vector<int> AnsweredQuestions3;

    bool AreAllCharactersUnlocked() const;
    bool AreAllHatsUnlocked() const;
    // Owns and selects the item and takes `cost` gems. Does not save.
    void UnlockCharacter(int index, int cost);
    void UnlockHat(int index, int cost);

    std::string ToJson() const;
    // Parses a saved record. Keys missing from an older file (or of the wrong type) keep the values of
    // `fresh`, and item lists shorter than `fresh`'s are filled up with locked entries and zero ads, so every
    // catalogue index stays in range. Returns nothing when the text is not a JSON object.
    static std::optional<GameData> FromJson(const std::string& text, const GameData& fresh);
};

} // namespace game
