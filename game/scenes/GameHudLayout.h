// The widgets of the match HUD and of the tutorial's three hint panels, laid out on a 1080 x 1920 reference
// screen (taller phones get a taller canvas: the top and bottom rows keep their places and the arena view
// grows). The builder binds every button to its operation and sets every handle of GameOldCanvas and
// TutorialManager. Object paths (for tests and the autoplay): "GameCanvas/GameElements/Answers2/Answer0",
// "GameCanvas/GameElements/Joker", "GameCanvas/GameElements/Picture/QuestionImageBox", "GameCanvas/Back",
// "GameCanvas/TutorialAnswers/Buttons/Answer1".
#pragma once

namespace game {

class GameController;
class GameOldCanvas;

class GameHudLayout {
public:
    static constexpr const char* CANVAS = "GameCanvas";
    static constexpr int SORT_ORDER = 10;
    static constexpr int MAX_ROUNDS = 12;

    // Builds the HUD and the tutorial (a TutorialManager on the canvas) and wires them to `controller`.
    static GameOldCanvas& Build(GameController& controller);
};

} // namespace game
