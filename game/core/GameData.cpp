/*
 * Holds the player's record in memory and converts it to and from the JSON text that DataManager
 * stores. A record starts from the catalogue sizes, with item 0 of each kind owned; loading copies
 * such a fresh record and lays the saved fields over it, so whatever the file lacks keeps its
 * starting value. The lists are then lengthened to the present catalogue before the selections are
 * checked against them. Nothing here touches the disk, so callers that change a record must ask
 * for a save themselves.
 */
#include "game/core/GameData.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// A missing key is a success that leaves `out` untouched, so older records load without a warning.
// The value is read as 64 bits and checked before narrowing: 3000000000 is refused rather than
// wrapped to a negative int. A number written with a fraction, such as 5.0, is refused too.
bool ReadInt(const Json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end()) {
        return true;
    }
    if (!it->is_number_integer()) {
        return false;
    }
    long long v = it->get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Whole numbers are accepted as well, so a progress stored as 1 reads as 1.0.
bool ReadFloat(const Json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end()) {
        return true;
    }
    if (!it->is_number()) {
        return false;
    }
    out = it->get<float>();
    return true;
}

template <class T> bool ReadList(const Json& j, const char* key, std::vector<T>& out) {
    auto it = j.find(key);
    if (it == j.end()) {
        return true;
    }
    if (!it->is_array()) {
        return false;
    }
    // Items are gathered aside and moved over only once the whole list has passed, so one bad item
    // cannot leave `out` half replaced.
    std::vector<T> values;
    for (const auto& item : *it) {
        // The branch is chosen at compile time: a bool list takes only true and false, so 0 and 1
        // are refused there, and the other lists take only integers.
        if constexpr (std::is_same_v<T, bool>) {
            if (!item.is_boolean()) {
                return false;
            }
            values.push_back(item.get<bool>());
        } else {
            if (!item.is_number_integer()) {
                return false;
            }
            values.push_back(static_cast<T>(item.get<long long>()));
        }
    }
    out = std::move(values);
    return true;
}

// Entries the saved list lacks start locked with no ads watched; an empty list takes the fresh one whole, so
// item 0 stays owned.
template <class T> void FillUp(std::vector<T>& list, const std::vector<T>& fresh, T value) {
    // With a fresh list of four, a saved [true, true] becomes [true, true, false, false]. A saved
    // list longer than the fresh one is kept whole, so unlocks survive a catalogue that shrank.
    if (list.empty()) {
        list = fresh;
    } else if (list.size() < fresh.size()) {
        list.resize(fresh.size(), value);
    }
}

// `count` is the length of the unlock list, not the number of unlocked items. With four entries, 3
// is kept while 4 and -1 become 0; a locked item within the range stays selected.
void KeepSelectionInRange(int& selected, size_t count, const char* what) {
    if (selected < 0 || static_cast<size_t>(selected) >= count) {
        engine::Log::Warning(std::string("Save record selects ") + what + " " + std::to_string(selected) +
                             ", which is not in the catalogue; selecting 0.");
        selected = 0;
    }
}

} // namespace

GameData::GameData(int characterAmount, int hatAmount) {
    // At least one entry of each kind is needed because index 0 is written below. GameData(0, 3)
    // gives one owned character and three hats, unlocked as [true, false, false], with [2, 0, 0]
    // ads watched.
    characterAmount = std::max(1, characterAmount);
    hatAmount = std::max(1, hatAmount);
    UnlockedCharacters.assign(static_cast<size_t>(characterAmount), false);
    UnlockedCharacters[0] = true;
    UnlockedHats.assign(static_cast<size_t>(hatAmount), false);
    UnlockedHats[0] = true;
    AdsWatchedCharacters.assign(static_cast<size_t>(characterAmount), 0);
    AdsWatchedCharacters[0] = 2;
    AdsWatchedHats.assign(static_cast<size_t>(hatAmount), 0);
    AdsWatchedHats[0] = 2;
}

bool GameData::AreAllCharactersUnlocked() const {
    return std::all_of(UnlockedCharacters.begin(), UnlockedCharacters.end(), [](bool b) { return b; });
}

bool GameData::AreAllHatsUnlocked() const {
    return std::all_of(UnlockedHats.begin(), UnlockedHats.end(), [](bool b) { return b; });
}

// Unlocks, selects and charges in one call, so a caller need not set the selection afterwards.
void GameData::UnlockCharacter(int index, int cost) {
    if (index >= 0 && static_cast<size_t>(index) < UnlockedCharacters.size()) {
        UnlockedCharacters[static_cast<size_t>(index)] = true;
    }
    SelectedCharacter = index;
    Gems -= cost;
}

void GameData::UnlockHat(int index, int cost) {
    if (index >= 0 && static_cast<size_t>(index) < UnlockedHats.size()) {
        UnlockedHats[static_cast<size_t>(index)] = true;
    }
    SelectedHat = index;
    Gems -= cost;
}

// The ordered JSON type writes keys in the order they are set here, so equal records give equal
// text. Each key must be spelled as in FromJson, where an unknown key is ignored and the field
// silently keeps its fresh value.
std::string GameData::ToJson() const {
    Json j;
    j["Gems"] = Gems;
    j["CurrentTheme"] = CurrentTheme;
    j["CurrentLevel"] = CurrentLevel;
    j["CurrentTournament"] = CurrentTournament;
    j["CurrentLevels"] = CurrentLevels;
    j["SelectedCharacter"] = SelectedCharacter;
    j["SelectedColor"] = SelectedColor;
    j["SelectedHat"] = SelectedHat;
    j["RewardProgress"] = RewardProgress;
    j["UnlockedCharacters"] = UnlockedCharacters;
    j["UnlockedHats"] = UnlockedHats;
    j["AdsWatchedCharacters"] = AdsWatchedCharacters;
    j["AdsWatchedHats"] = AdsWatchedHats;
    j["AnsweredQuestions1"] = AnsweredQuestions1;
    j["AnsweredQuestions2"] = AnsweredQuestions2;
    j["AnsweredQuestions3"] = AnsweredQuestions3;
    return j.dump();
}

std::optional<GameData> GameData::FromJson(const std::string& text, const GameData& fresh) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        return std::nullopt;
    }
    // Starting from a copy of `fresh` gives every field a valid value before anything is read.
    GameData d = fresh;
    std::vector<std::string> bad;
    auto check = [&](bool ok, const char* key) {
        if (!ok) {
            bad.emplace_back(key);
        }
    };
    // A field of the wrong type keeps its fresh value rather than costing the player the whole record.
    auto field = [&](const char* key, auto& member) {
        using T = std::decay_t<decltype(member)>;
        auto before = member;
        bool ok;
        // The member's own type picks the reader, so a new int, float, or list of bool or int
        // needs just one more call below and its line in ToJson.
        if constexpr (std::is_same_v<T, int>) {
            ok = ReadInt(j, key, member);
        } else if constexpr (std::is_same_v<T, float>) {
            ok = ReadFloat(j, key, member);
        } else {
            ok = ReadList(j, key, member);
        }
        if (!ok) {
            member = before;
        }
        check(ok, key);
    };
    field("Gems", d.Gems);
    field("CurrentTheme", d.CurrentTheme);
    field("CurrentLevel", d.CurrentLevel);
    field("CurrentTournament", d.CurrentTournament);
    field("CurrentLevels", d.CurrentLevels);
    field("SelectedCharacter", d.SelectedCharacter);
    field("SelectedColor", d.SelectedColor);
    field("SelectedHat", d.SelectedHat);
    field("RewardProgress", d.RewardProgress);
    field("UnlockedCharacters", d.UnlockedCharacters);
    field("UnlockedHats", d.UnlockedHats);
    field("AdsWatchedCharacters", d.AdsWatchedCharacters);
    field("AdsWatchedHats", d.AdsWatchedHats);
    field("AnsweredQuestions1", d.AnsweredQuestions1);
    field("AnsweredQuestions2", d.AnsweredQuestions2);
    field("AnsweredQuestions3", d.AnsweredQuestions3);
    // Reported after all fields are read, one warning for each refused field; the record itself is
    // still returned.
    for (const auto& key : bad) {
        engine::Log::Warning("Save record field '" + key +
                             "' has the wrong type; using the new-record value.");
    }
    // A catalogue that grew since the record was made: the new items start locked with no ads watched.
    FillUp(d.UnlockedCharacters, fresh.UnlockedCharacters, false);
    FillUp(d.UnlockedHats, fresh.UnlockedHats, false);
    FillUp(d.AdsWatchedCharacters, fresh.AdsWatchedCharacters, 0);
    FillUp(d.AdsWatchedHats, fresh.AdsWatchedHats, 0);
    // Must follow the filling above, because the range is the length of the filled list: with
    // three saved entries and a catalogue of five, a selection of 4 is valid only once the list
    // has grown.
    KeepSelectionInRange(d.SelectedCharacter, d.UnlockedCharacters.size(), "character");
    KeepSelectionInRange(d.SelectedHat, d.UnlockedHats.size(), "hat");
    return d;
}

} // namespace game
