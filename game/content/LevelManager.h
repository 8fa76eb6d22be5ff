// Picks the current level (a country), its tournament and theme from the save record, prepares the country's
// questions for the match (cut to two answers when the tournament asks) and loads their pictures; advances
// the record after a won tournament. Made in the splash scene; one live instance that survives scene loads.
// Content comes from the downloaded files in the data folder when they exist and parse, else from the
// built-in resources "LocalLevels/levels" and "LocalLevels/questions1".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/content/Level.h"
#include "game/content/Levels.h"
#include "game/content/Questions.h"
#include "game/content/ThemeObject.h"
#include "game/content/Tournament.h"
#include "game/core/WorldInstance.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class LevelManager : public engine::Component {
public:
    static constexpr const char* LEVELS_FILE = "levels.json"; // under the data folder
    static constexpr const char* QUESTIONS_FILE = "questions1.json";
    static constexpr const char* LEVELS_RESOURCE = "LocalLevels/levels";
    static constexpr const char* QUESTIONS_RESOURCE = "LocalLevels/questions1";

    int ExecutionOrder() const override { return -90; }

    static LevelManager* Instance() { return WorldInstance<LevelManager>::Get(); }
    const ::game::Level& Level() const { return level; }

    Levels levelList;
    ::game::Tournament Tournament;
    std::optional<ThemeObject> activeTheme;
    std::vector<Question> Questions;
    std::optional<std::string> LevelAsset;
    std::optional<std::string> QuestionsAsset;

    void LoadLevel();
    void LoadQuestions();
    void NextTournament();
    // True while the question pictures are still loading.
    bool IsLoadingImages() const { return imageLoader.IsRunning(); }
    // The match is past question `index`: its picture (and the driver's copy of it) can go once the screen
    // showing it lets go. No later round shows a question again.
    void ReleaseQuestionSprite(int index);

    void OnCreate() override;
    void OnDestroy() override;

    // Cuts a question to its right answer and one other drawn uniformly among the wrong ones, in either order
    // with even odds. Questions with fewer than two answers are left as they are.
    static void CutToTwoAnswers(Question& question);

private:
    engine::Routine LoadQuestionSprite();
    // The downloaded file's text, else the built-in resource's (kept in `asset`).
    std::optional<std::string> ReadContent(const char* file, const char* resource,
                                           std::optional<std::string>& asset);
    // ReadContent, parsed; a downloaded file that does not parse falls back to the built-in resource.
    template <class Parsed>
    std::optional<Parsed> ReadParsed(const char* file, const char* resource,
                                     std::optional<std::string>& asset,
                                     std::optional<Parsed> (*parse)(const std::string&, std::string&));

    ::game::Level level;
    ::game::Questions questionList;
    engine::RoutineHandle imageLoader;
};

} // namespace game
