// One layout of answer buttons on the match HUD (two, three or four answers; the tutorial keeps a two-button
// copy). It fills the buttons with the question's answers, pops them in, moves the outer ones over their
// answer areas and shows the player's choice, the right answer and the joker's removals. Right and wrong read
// by shape as well as by colour: a tick or a cross appears beside the text. The buttons are children of the
// layout's object (made by the scene builder, which also binds each button's press); the layout holds handles
// to them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
class UiImage;
} // namespace engine

namespace game {

class AnswersWrapper : public engine::Component {
public:
    static constexpr glm::vec4 SELECTED_COLOR{0.44313726f, 0.1764706f, 0.85490197f, 1.0f};
    static constexpr glm::vec4 RIGHT_COLOR{0.0f, 1.0f, 0.2f, 1.0f};
    static constexpr glm::vec4 WRONG_COLOR{1.0f, 0.0f, 0.15f, 1.0f};

    std::vector<engine::Handle<engine::Button>> answerButtons;
    std::vector<engine::Handle<engine::UiImage>> answerButtonImages;
    std::vector<engine::Handle<engine::Label>> answerLabels;
    // The tick or cross beside each button's text.
    std::vector<engine::Handle<engine::UiImage>> answerMarks;
    glm::vec4 BUTTON_COLOR{1.0f, 0.46666667f, 0.0f, 1.0f};
    std::vector<std::string> answers;

    const std::vector<engine::Handle<engine::Button>>& AnswerButtons() const { return answerButtons; }
    int Count() const { return static_cast<int>(answerLabels.size()); }

    void InitializeAnswers(const std::vector<std::string>& values);
    void RepositionButtons();
    void HighlightSelectedAnswer(int answer);
    void HighlightRightAnswer(int correctAnswer);
    void DisableRevealedAnswers(int answer1, int answer2);
    // Every button back to pressable, in its resting colour, without marks (a new question).
    void EnableAllAnswers();
    void HideAnswers();
    // Locks or unlocks every button (the tutorial), with the press effect.
    void SetButtonsInteractable(bool value);

private:
    void ShowMark(int index, bool right);
};

} // namespace game
