/*
 * Drives the look and the input state of one row of answer buttons, with buttons, images, labels
 * and marks matched by index. InitializeAnswers fills and pops in the buttons, the highlight
 * methods tween the image colours, and HideAnswers shrinks the buttons away. Colour tweens are
 * keyed by the image, so each new state kills the older ones first. EnableAllAnswers undoes
 * colours, locks and marks but not the scale, which only InitializeAnswers brings back to 1.
 */
#include "game/match/AnswersWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameManager.h"
#include "game/match/AnswerArea.h"
#include "game/match/GameController.h"
#include "game/ui/ButtonTweener.h"
#include "game/ui/TextFit.h"

namespace game {

// The labels set the number of passes: a label without an answer gets empty text, and an answer
// beyond the last label is stored but not shown.
void AnswersWrapper::InitializeAnswers(const std::vector<std::string>& values) {
    answers = values;
    auto& tweens = engine::TweenManager::Current();
    for (size_t i = 0; i < answerLabels.size(); ++i) {
        if (i < answerButtons.size() && answerButtons[i]) {
            tweens.Scale(answerButtons[i]->GetTransform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
        }
        if (answerLabels[i]) {
            // A question with fewer answers than the layout has buttons is the content's fault: say so.
            std::string text = i < values.size() ? values[i] : "";
            // One word never breaks across lines: it shrinks to fit instead.
            answerLabels[i]->SetWrap(text.find(' ') != std::string::npos);
            answerLabels[i]->SetText(text);
            // Fitting comes last because it depends on both the wrap mode and the text set above.
            TextFit::Fit(*answerLabels[i]);
        }
    }
    if (values.size() < answerLabels.size()) {
        engine::Log::Warning("The answer layout has " + std::to_string(answerLabels.size()) +
                             " buttons for " + std::to_string(values.size()) + " answers.");
    }
    RepositionButtons();
}

// Projects a point near an answer area to the screen and puts the button there, so the result
// holds for the current camera and aspect only. It has to run again if either changes.
void AnswersWrapper::RepositionButtons() {
    engine::Camera* camera = engine::Camera::Main();
    GameController* controller = GameManager::GameController();
    if (camera == nullptr || controller == nullptr) {
        return;
    }
    engine::Log::Debug("Camera aspect " + std::to_string(camera->Aspect()));
    auto areas = controller->answerAreas();
    const glm::vec3 back{0.0f, 0.0f, -1.0f};
    const glm::vec3 left{-1.0f, 0.0f, 0.0f};
    const glm::vec3 right{1.0f, 0.0f, 0.0f};
    auto place = [&](int button, int area, const glm::vec3& offset) {
        // Skips a button or area that is absent, so a layout with fewer parts is left where it
        // stands.
        if (button >= static_cast<int>(answerButtons.size()) || !answerButtons[button] ||
            area >= static_cast<int>(areas.size()) || areas[area] == nullptr) {
            return;
        }
        glm::vec3 world = areas[area]->GetTransform().Position() + offset;
        glm::vec3 screen = camera->WorldToScreenPoint(world);
        answerButtons[button]->Owner().GetComponent<engine::RectTransform>()->SetScreenPosition(
            glm::vec2(screen));
    };
    int count = Count();
    // With three answers the middle button keeps its layout position, and with four only the first
    // two move. Two answers move nothing. The offsets are world units: button 0 of three aims at
    // (0.35, 0, -1.75) from its area's position.
    if (count == 3) {
        place(0, 0, 0.35f * right + 1.75f * back);
        place(2, 2, 0.35f * left + 1.75f * back);
    } else if (count == 4) {
        place(0, 0, 0.25f * left + 1.75f * back);
        place(1, 1, 0.25f * right + 1.75f * back);
    }
}

// An index that matches no button, such as -1, returns the whole row to the resting colour.
void AnswersWrapper::HighlightSelectedAnswer(int answer) {
    for (size_t i = 0; i < answerButtonImages.size(); ++i) {
        if (engine::UiImage* image = answerButtonImages[i].Get()) {
            engine::TweenManager::Current().KillAll(image);
            engine::UiTweens::Color(*image, static_cast<int>(i) == answer ? SELECTED_COLOR : BUTTON_COLOR,
                                    0.25f);
        }
    }
}

void AnswersWrapper::HighlightRightAnswer(int correctAnswer) {
    for (size_t i = 0; i < answerButtonImages.size(); ++i) {
        engine::UiImage* image = answerButtonImages[i].Get();
        if (image == nullptr) {
            continue;
        }
        bool right = static_cast<int>(i) == correctAnswer;
        engine::TweenManager::Current().KillAll(image);
        engine::UiTweens::Color(*image, right ? RIGHT_COLOR : WRONG_COLOR, 1.0f);
        // The judged colour is reached at 1 s, held until 2 s and gone by 2.5 s. The mark does not
        // fade with it and stays until EnableAllAnswers hides it.
        engine::UiTweens::Color(*image, BUTTON_COLOR, 0.5f).SetDelay(2.0f);
        ShowMark(static_cast<int>(i), right);
    }
}

// Takes the two given answers out of play: the button is locked, its image stops catching touches,
// and it turns red with a cross. Unlike the judged colour this has no return tween, so it lasts
// until another method changes it.
void AnswersWrapper::DisableRevealedAnswers(int answer1, int answer2) {
    for (size_t i = 0; i < answerButtonImages.size(); ++i) {
        engine::UiImage* image = answerButtonImages[i].Get();
        if (image == nullptr) {
            continue;
        }
        engine::TweenManager::Current().KillAll(image);
        int index = static_cast<int>(i);
        if (index != answer1 && index != answer2) {
            continue;
        }
        if (index < static_cast<int>(answerButtons.size()) && answerButtons[index]) {
            answerButtons[index]->SetInteractable(false);
        }
        image->SetRaycastTarget(false);
        engine::UiTweens::Color(*image, WRONG_COLOR, 1.0f);
        ShowMark(index, false);
    }
}

void AnswersWrapper::EnableAllAnswers() {
    for (size_t i = 0; i < answerButtonImages.size(); ++i) {
        if (engine::UiImage* image = answerButtonImages[i].Get()) {
            // Tweens must die before the colour is set directly. Otherwise one still running, or a
            // return waiting out its 2 s delay, would write over it in the new question.
            engine::TweenManager::Current().KillAll(image);
            image->SetColor(BUTTON_COLOR);
            image->SetRaycastTarget(true);
        }
        if (i < answerButtons.size() && answerButtons[i]) {
            answerButtons[i]->SetInteractable(true);
        }
        if (i < answerMarks.size() && answerMarks[i]) {
            answerMarks[i]->Owner().SetActive(false);
        }
    }
}

void AnswersWrapper::HideAnswers() {
    auto& tweens = engine::TweenManager::Current();
    for (size_t i = 0; i < answerButtons.size(); ++i) {
        if (answerButtons[i]) {
            // The delay leaves the result readable and staggers the buttons: the first starts to
            // shrink at 1 s, the fourth at 1.15 s, and that one is gone by 1.65 s.
            tweens.Scale(answerButtons[i]->GetTransform(), 0.0f, 0.5f)
                .SetEase(engine::Ease::InBack)
                .SetDelay(1.0f + 0.05f * static_cast<float>(i));
        }
    }
}

void AnswersWrapper::SetButtonsInteractable(bool value) {
    for (const auto& button : answerButtons) {
        if (!button) {
            continue;
        }
        button->SetInteractable(value);
        // The tweener is switched along with the button, so a locked button does not react to a
        // press as if it worked.
        if (auto* tweener = button->Owner().GetComponent<ButtonTweener>()) {
            tweener->SetEnabled(value);
        }
    }
}

// A layout may have fewer marks than buttons, so an index without a mark is ignored.
void AnswersWrapper::ShowMark(int index, bool right) {
    if (index < 0 || index >= static_cast<int>(answerMarks.size()) || !answerMarks[index]) {
        return;
    }
    engine::UiImage& mark = *answerMarks[index];
    mark.SetSprite(engine::UiSprites::Load(right ? "Sprites/ui/check" : "Sprites/ui/cross"));
    mark.Owner().SetActive(true);
    // Starting from zero makes the pop replay even when the mark was left at full size by an
    // earlier question.
    engine::TweenManager::Current()
        .Scale(mark.GetTransform(), 1.0f, 0.35f)
        .From(0.0f)
        .SetEase(engine::Ease::OutBack);
}

} // namespace game
