// JSON parsing of the level and question files (Levels::Parse, Questions::Parse,
// Question::ImageResourcePath).
#include "engine/core/Log.h"
#include "game/content/Levels.h"
#include "game/content/Questions.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::json;

// A missing key and a value of another type both give "", so callers cannot tell them from an
// empty string.
std::string Text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only whole JSON numbers count: 2 is taken, while 2.0 and "2" give the fallback.
int Int(const Json& j, const char* key, int fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

} // namespace

std::optional<Levels> Levels::Parse(const std::string& text, std::string& error) {
    // With exceptions off, malformed text comes back as a discarded value, so bad input ends in
    // the error return and does not throw.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
        error = "no \"levels\" array";
        return std::nullopt;
    }
    Levels result;
    for (const auto& entry : j["levels"]) {
        if (!entry.is_object()) {
            continue;
        }
        Level level;
        level.id = Text(entry, "id");
        level.name = Text(entry, "name");
        level.countryCode = Text(entry, "countryCode");
        if (auto it = entry.find("tournaments"); it != entry.end() && it->is_array()) {
            for (const auto& t : *it) {
                if (t.is_object()) {
                    // A missing questiontype becomes 1, the value for which LevelManager leaves
                    // the answers uncut.
                    level.tournaments.push_back(
                        Tournament{Text(t, "id"), Int(t, "questiontype", 1), Int(t, "round", 0)});
                }
            }
        }
        // One level without tournaments rejects the whole file, whereas an entry that is not an
        // object is merely skipped. LevelManager relies on this when it clamps the tournament
        // index to the range from 0 to count - 1.
        if (level.tournaments.empty()) {
            error = "level '" + level.name + "' has no tournaments";
            return std::nullopt;
        }
        result.levels.push_back(std::move(level));
    }
    if (result.levels.empty()) {
        error = "the level list is empty";
        return std::nullopt;
    }
    return result;
}

// Bad questions are dropped one by one and do not reject the file, so a successful result may hold
// an empty list. ContentPackage tests for that itself.
std::optional<Questions> Questions::Parse(const std::string& text, std::string& error) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("questions") || !j["questions"].is_array()) {
        error = "no \"questions\" array";
        return std::nullopt;
    }
    Questions result;
    for (const auto& entry : j["questions"]) {
        if (!entry.is_object()) {
            continue;
        }
        Question q;
        q.id = Int(entry, "id", 0);
        q.type = Int(entry, "type", 0);
        q.title = Text(entry, "title");
        q.image = Text(entry, "image");
        // The fallback -1 fails the range check below, so a question that does not state its right
        // answer is skipped and does not default to the first one.
        q.correctAnswer = Int(entry, "correctAnswer", -1);
        q.countryCode = Text(entry, "countryCode");
        if (auto it = entry.find("answers"); it != entry.end() && it->is_array()) {
            for (const auto& a : *it) {
                if (a.is_string()) {
                    q.answers.push_back(a.get<std::string>());
                }
            }
        }
        // CutToTwoAnswers depends on both conditions: a second answer must exist, and
        // correctAnswer must be a valid index. With three answers, 0 to 2 pass and 3 is skipped.
        if (q.answers.size() < 2 || q.correctAnswer < 0 ||
            q.correctAnswer >= static_cast<int>(q.answers.size())) {
            engine::Log::Warning("Skipping question " + std::to_string(q.id) +
                                 ": it needs two answers and the right one among them.");
            continue;
        }
        result.questions.push_back(std::move(q));
    }
    return result;
}

std::string Question::ImageResourcePath(const std::string& image) {
    if (image.empty()) {
        return {};
    }
    size_t slash = image.rfind('/');
    std::string name = slash == std::string::npos ? image : image.substr(slash + 1);
    // Without a "?" find returns npos, and substr then keeps the whole name.
    name = name.substr(0, name.find('?'));
    size_t dot = name.rfind('.');
    // A dot in first place leaves no stem, so ".png" gives "" just as "pic" does.
    if (dot == std::string::npos || dot == 0) {
        return {};
    }
    return "Images/" + name.substr(0, dot);
}

} // namespace game
