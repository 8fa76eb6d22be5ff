/*
 * Turns the position in the save record into a match ready to play. LoadLevel reads the level
 * list, picks the level and tournament, and calls LoadQuestions, which keeps the country's
 * questions, cuts their answers if needed and starts a routine that loads the pictures.
 * NextTournament moves the record on and runs the same path again. LoadQuestions relies on the
 * level and Tournament that LoadLevel has just set, so it must come after them.
 */
#include "game/content/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/ZipManager.h"
#include "game/core/GameManager.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/analytics/PlayAnalytics.h"

#include <algorithm>

namespace game {
namespace {

// ASCII case is ignored, so "de" in one file matches "DE" in the other.
bool SameCountry(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// Brings an index into 0 to count - 1, negative values included: with a count of 5, 7 gives 2 and
// -1 gives 4. Count must not be zero.
int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

} // namespace

void LevelManager::OnCreate() {
    engine::Handle<LevelManager>& instance = WorldInstance<LevelManager>::Held(Owner().GetWorld());
    // A second manager destroys its owner and returns before loading anything, so the level state
    // of the first one stays in use.
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(&Owner());
        return;
    }
    instance = this;
    Owner().SurviveSceneLoads();
    ZipManager::FinishInterruptedUpdate(); // a package that was ready when the app stopped goes in first
    LoadLevel();
}

void LevelManager::OnDestroy() {
    engine::Handle<LevelManager>& instance = WorldInstance<LevelManager>::Held(Owner().GetWorld());
    // A duplicate destroyed by OnCreate also ends up here; without this test it would clear the
    // handle to the live manager.
    if (instance.Get() == this) {
        instance.Reset();
    }
}

std::optional<std::string> LevelManager::ReadContent(const char* file, const char* resource,
                                                     std::optional<std::string>& asset) {
    const std::filesystem::path path = engine::Paths::DataDir() / file;
    if (engine::Files::Exists(path)) {
        if (auto text = engine::Files::ReadText(path)) {
            return text;
        }
    }
    asset = engine::Resources::LoadText(resource);
    if (!asset) {
        engine::Log::Error(std::string("Failed to load '") + resource + "': resource not found.");
    }
    return asset;
}

// The parser comes in as a function pointer, so levels and questions share one reading path. The
// parser's reason in error ends up in the log, and an empty result tells the caller that no source
// gave usable content.
template <class Parsed>
std::optional<Parsed>
LevelManager::ReadParsed(const char* file, const char* resource, std::optional<std::string>& asset,
                         std::optional<Parsed> (*parse)(const std::string&, std::string&)) {
    std::string error;
    std::optional<Parsed> parsed;
    if (auto text = ReadContent(file, resource, asset)) {
        parsed = parse(*text, error);
    }
    if (!parsed && !asset) {
        // The downloaded file is damaged: play the built-in content rather than nothing.
        engine::Log::Error(std::string("Failed to parse '") + file + "': " + error + "; using the built-in " +
                           "content.");
        asset = engine::Resources::LoadText(resource);
        if (asset) {
            parsed = parse(*asset, error);
        }
    }
    if (!parsed) {
        engine::Log::Error(std::string("Failed to parse '") + resource + "': " + error + ".");
    }
    return parsed;
}

void LevelManager::LoadLevel() {
    // Loaded ahead of the content, so the theme is set even when the level list cannot be read and
    // the method returns early.
    activeTheme = ThemeObject::Load(GameManager::CurrentTheme());

    std::optional<Levels> parsed =
        ReadParsed<Levels>(LEVELS_FILE, LEVELS_RESOURCE, LevelAsset, &Levels::Parse);
    if (!parsed) {
        levelList = Levels();
        level = ::game::Level();
        Tournament = ::game::Tournament();
        Questions.clear();
        return;
    }
    levelList = std::move(*parsed);

    const auto& data = GameManager::GameData();
    // The level number in the record may run past the list and is wrapped only for the lookup:
    // with 5 levels, 5 plays the first one again. Levels::Parse never returns an empty list, so
    // the count is not zero.
    level =
        levelList
            .levels[static_cast<size_t>(Wrap(data.CurrentLevel, static_cast<int>(levelList.levels.size())))];
    int tournaments = static_cast<int>(level.tournaments.size());
    // The saved tournament may not exist in this level, for instance after new content with fewer
    // tournaments. With 3 tournaments, a saved 4 plays 2; the record itself keeps its value.
    int t = std::clamp(data.CurrentTournament, 0, tournaments - 1);
    if (t != data.CurrentTournament) {
        engine::Log::Warning("Tournament " + std::to_string(data.CurrentTournament) + " is not in level '" +
                             level.name + "'; playing tournament " + std::to_string(t) + ".");
    }
    Tournament = level.tournaments[static_cast<size_t>(t)];
    LoadQuestions();
}

void LevelManager::LoadQuestions() {
    const int type = Tournament.questiontype;
    std::optional<::game::Questions> parsed = ReadParsed<::game::Questions>(
        QUESTIONS_FILE, QUESTIONS_RESOURCE, QuestionsAsset, &::game::Questions::Parse);
    if (!parsed) {
        parsed = ::game::Questions();
    }
    questionList = std::move(*parsed);
    std::erase_if(questionList.questions,
                  [this](const Question& q) { return !SameCountry(q.countryCode, level.countryCode); });
    // The match works on a copy, so cutting answers below leaves the full sets in questionList.
    Questions = questionList.questions;
    if (type != 1) {
        for (auto& question : Questions) {
            CutToTwoAnswers(question);
        }
    }
    // Stopped first so that a loader from an earlier call does not go on working through the new
    // list beside the new one.
    StopRoutine(imageLoader);
    imageLoader = StartRoutine(LoadQuestionSprite());
}

void LevelManager::CutToTwoAnswers(Question& question) {
    const int count = static_cast<int>(question.answers.size());
    if (count < 2) {
        return;
    }
    int w;
    // Redraws until the index is not the right answer. This ends because there are at least two
    // answers; correctAnswer must be a valid index, as Questions::Parse ensures.
    do {
        w = engine::Random::Range(0, count);
    } while (w == question.correctAnswer);
    const std::string right = question.answers[static_cast<size_t>(question.correctAnswer)];
    const std::string wrong = question.answers[static_cast<size_t>(w)];
    // The index has to follow the order chosen. From A, B, C, D with C right and A drawn, the
    // result is either C, A with index 0 or A, C with index 1.
    if (engine::Random::Value() < 0.5f) {
        question.answers = {right, wrong};
        question.correctAnswer = 0;
    } else {
        question.answers = {wrong, right};
        question.correctAnswer = 1;
    }
}

engine::Routine LevelManager::LoadQuestionSprite() {
    for (auto& question : Questions) {
        question.imageSprite.reset();
    }
    // Pictures of the previous match were shared with the screens that showed them; they go when those do.
    co_await engine::NextFrame{};
    for (auto& question : Questions) {
        // A question without a usable picture name is passed over silently; a name whose picture
        // cannot be loaded is logged, and the question stays in the match without a sprite.
        std::string path = Question::ImageResourcePath(question.image);
        if (path.empty()) {
            continue;
        }
        if (engine::Resources::Exists(path, ".png")) {
            question.imageSprite = engine::Sprite::Load(path);
        }
        if (!question.imageSprite) {
            engine::Log::Error("Error loading image from path " + path + ": Sprite not found.");
        }
    }
    co_await engine::NextFrame{};
}

void LevelManager::ReleaseQuestionSprite(int index) {
    // The range is tested before the element is touched. A question whose picture was never loaded
    // or is already released also returns here, so repeated calls do nothing.
    if (index < 0 || index >= static_cast<int>(Questions.size()) || !Questions[index].imageSprite) {
        return;
    }
    Question& question = Questions[static_cast<size_t>(index)];
    // The question gives up its own reference before the texture is asked to unload.
    question.imageSprite.reset();
    engine::Resources::Unload<engine::Texture>(Question::ImageResourcePath(question.image));
}

// Advances the record and reloads. On the first of several levels with 3 tournaments, winning
// tournament 2 makes t 3, which is past the last index 2: "level1_completed" is logged, and the
// record moves to level 1, tournament 0.
void LevelManager::NextTournament() {
    auto& data = GameManager::GameData();
    int t = data.CurrentTournament + 1;
    data.CurrentTournament = t;
    int levels = static_cast<int>(levelList.levels.size());
    int tournaments = static_cast<int>(level.tournaments.size());
    if (data.CurrentLevel >= levels - 1 || t > tournaments - 1) {
        int n = data.CurrentLevel + 1;
        sdk::EventAnalytics::Instance().LogEvent("level" + std::to_string(n) + "_completed");
        sdk::PlayAnalytics::Instance().ProgressionEvent(sdk::ProgressionStatus::Complete,
                                                        "Level_" + std::to_string(n));
        // The number is left to grow past the end of the list; LoadLevel wraps it when it picks
        // the level.
        data.CurrentLevel += 1;
        data.CurrentTournament = 0;
    }
    LoadLevel();
}

} // namespace game
