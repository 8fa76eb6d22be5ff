/*
 * Turns a round or a match end into two texts, one JSON line and one in plain words, and sends
 * each to its output. The Write methods build both texts first, and Emit then decides by the path
 * and the plain flag which are used. Configure sets those two for the whole process; with neither
 * set, nothing is written. The builders for rounds and match ends touch no shared state, so they
 * can be called by themselves.
 */
#include "game/match/MatchStory.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace game {

namespace {

// Counts up from 'A', so 0 is "A" and 2 is "C"; a negative index, meaning no answer, becomes a
// dash.
std::string Letter(int answer) {
    if (answer < 0) {
        return "-";
    }
    return std::string(1, static_cast<char>('A' + answer));
}

} // namespace

void MatchStory::Configure(const std::string& file, bool printPlain) {
    path = file;
    plain = printPlain;
}

bool MatchStory::Enabled() {
    return !path.empty() || plain;
}

std::string MatchStory::RoundJson(const RoundRecord& r) {
    // The ordered type keeps the keys in the order they are set here, where plain nlohmann::json
    // would sort them by name.
    nlohmann::ordered_json line;
    line["event"] = "round";
    line["level"] = r.level;
    line["country"] = r.country;
    line["tournament"] = r.tournament;
    line["type"] = r.type;
    // Indices go out 0-based as stored; the plain words add one, so round 0 of 5 reads "round 1/5"
    // there.
    line["round"] = r.round;
    line["question"] = r.question;
    line["answers"] = r.answers;
    line["right"] = r.right;
    line["picture"] = r.picture;
    nlohmann::ordered_json player;
    player["answer"] = r.playerAnswer;
    // Hundredths are plenty to tell 2.9 s from 3.0 s; more would only print float noise.
    player["seconds"] = std::round(r.playerSeconds * 100.0) / 100.0;
    line["player"] = player;
    nlohmann::ordered_json bots = nlohmann::ordered_json::array();
    for (const BotAnswer& bot : r.bots) {
        nlohmann::ordered_json entry;
        entry["name"] = bot.name;
        entry["answer"] = bot.answer;
        bots.push_back(entry);
    }
    line["bots"] = bots;
    line["eliminated"] = r.eliminated;
    line["gems"] = r.gems;
    return engine::Json::Dump(line);
}

std::string MatchStory::MatchEndJson(const std::string& result, bool revived, int gems) {
    nlohmann::ordered_json line;
    line["event"] = "match_end";
    line["result"] = result;
    line["revived"] = revived;
    line["gems"] = gems;
    return engine::Json::Dump(line);
}

std::string MatchStory::RoundWords(const RoundRecord& r) {
    std::string words = r.country + ", tournament " + std::to_string(r.tournament + 1) + ", round " +
                        std::to_string(r.round + 1) + "/" + std::to_string(r.rounds) + ": \"" + r.question +
                        "\"";
    if (r.picture) {
        words += " (with a picture)";
    }
    // Answers are lettered by their position in the list, which is what right, playerAnswer and
    // the bots' answers index.
    words += "\n  answers:";
    for (size_t i = 0; i < r.answers.size(); ++i) {
        words += " " + Letter(static_cast<int>(i)) + ") " + r.answers[i];
    }
    words += "; right: " + Letter(r.right);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", r.playerSeconds);
    if (r.playerAnswer < 0) {
        words += "\n  you: no answer, time is up";
    } else {
        words += "\n  you: " + Letter(r.playerAnswer) + " after " + seconds + " s" +
                 (r.playerAnswer == r.right ? " (right)" : " (wrong)");
    }
    words += "\n  bots:";
    for (const BotAnswer& bot : r.bots) {
        words += " " + bot.name + " " + Letter(bot.answer) + ",";
    }
    // Each bot leaves a comma behind it, so the last one is taken off again; with no bots there is
    // none to take, and popping would eat the colon.
    if (!r.bots.empty()) {
        words.pop_back();
    } else {
        words += " none left";
    }
    words += "\n  out: ";
    if (r.eliminated.empty()) {
        words += "nobody";
    } else {
        for (size_t i = 0; i < r.eliminated.size(); ++i) {
            words += (i > 0 ? ", " : "") + r.eliminated[i];
        }
    }
    words += "; gems so far: " + std::to_string(r.gems);
    return words;
}

std::string MatchStory::MatchEndWords(const std::string& result, bool revived, int gems) {
    // Any result other than "win" reads as a lost match.
    std::string words = result == "win" ? "Tournament won" : "Game over";
    words += revived ? " after a revive" : "";
    words += ", " + std::to_string(gems) + " gems from the match.";
    return words;
}

void MatchStory::WriteRound(const RoundRecord& record) {
    Emit(RoundJson(record), RoundWords(record));
}

void MatchStory::WriteMatchEnd(const std::string& result, bool revived, int gems) {
    // Counted ahead of Emit and outside its tests, so the count also rises when both outputs are
    // off.
    ++matchEnds;
    Emit(MatchEndJson(result, revived, gems), MatchEndWords(result, revived, gems));
}

void MatchStory::Emit(const std::string& json, const std::string& words) {
    if (!path.empty()) {
        // Opened and closed again for each event, so lines already written survive a later crash.
        // Binary mode keeps the line end a bare '\n' on every platform.
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (!out) {
            // A file that can't be opened costs only the JSON line: the plain words below are
            // still printed.
            engine::Log::Error("Failed to append to '" + path + "': cannot open the file.");
        } else {
            out << json << '\n';
            out.flush();
        }
    }
    if (plain) {
        std::printf("%s\n", words.c_str());
        std::fflush(stdout);
    }
}

} // namespace game
