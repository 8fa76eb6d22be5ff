// The match story: what happened in every round and at the end of every match, for tests, demos and the
// people watching a headless run. `--story FILE` appends one JSON line per event to FILE as it happens; a
// headless run also prints the same events in plain words. The match controller reports; this class only
// writes. Process-wide (one story per run, across matches); configured once at boot.
#pragma once

#include <string>
#include <vector>

namespace game {

class MatchStory {
public:
    struct BotAnswer {
        std::string name;
        int answer = -1;
    };
    struct RoundRecord {
        int level = 0;       // the level index of the save record
        std::string country; // the level's name
        int tournament = 0;  // the tournament index within the level
        int type = 1;        // the tournament's question type
        int round = 0;       // 0-based
        int rounds = 0;      // rounds of the match, for the plain words
        std::string question;
        std::vector<std::string> answers;
        int right = 0;
        bool picture = false;
        int playerAnswer = -1;      // -1: no answer (time up)
        float playerSeconds = 0.0f; // from the round's start to the player's answer
        std::vector<BotAnswer> bots;
        std::vector<std::string> eliminated;
        int gems = 0; // the match's gems so far
    };

    // file: where the JSON lines go (empty: none). printPlain: also print plain words to standard output.
    static void Configure(const std::string& file, bool printPlain);
    static bool Enabled();
    // Matches ended in this run (counted whether or not a story is written).
    static int MatchEnds() { return matchEnds; }

    static void WriteRound(const RoundRecord& record);
    // result: "win" or "gameover".
    static void WriteMatchEnd(const std::string& result, bool revived, int gems);

    // The lines as written, for tests.
    static std::string RoundJson(const RoundRecord& record);
    static std::string MatchEndJson(const std::string& result, bool revived, int gems);
    static std::string RoundWords(const RoundRecord& record);
    static std::string MatchEndWords(const std::string& result, bool revived, int gems);

private:
    static void Emit(const std::string& json, const std::string& words);
    static inline std::string path;
    static inline bool plain = false;
    static inline int matchEnds = 0;
};

} // namespace game
