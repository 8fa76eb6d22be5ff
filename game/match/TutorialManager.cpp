/*
 * Runs the first-level lesson as a chain of one-way flags and scheduled callbacks.
 * CheckForTutorial decides whether the lesson applies, locks the real buttons and schedules the
 * first step. The enlarge and shrink steps each open once, ActivateAnswers has to be called twice
 * before the answer step is scheduled, and Finish unlocks the real buttons and passes the answer
 * on. The correct answer's index travels between the steps in ind.
 */
#include "game/match/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/content/Question.h"
#include "game/core/GameManager.h"
#include "game/match/AnswersWrapper.h"
#include "game/match/GameController.h"

namespace game::Tutorial {

void TutorialManager::Pulse(engine::GameObject& pointer) {
    pointer.SetActive(true);
    auto& tweens = engine::TweenManager::Current();
    // An earlier endless pulse has to end before the scale is reset, or two loops would drive the
    // same transform. The new one swings between 1 and 0.8, taking 0.3 s each way, until it is
    // killed.
    tweens.KillAll(&pointer.GetTransform());
    pointer.GetTransform().SetLocalScale(glm::vec3(1.0f));
    tweens.Scale(pointer.GetTransform(), 0.8f, 0.3f).SetLoops(-1, engine::LoopType::Yoyo);
}

int TutorialManager::Step() const {
    if (!_isInTutorialLevel) {
        return 0;
    }
    // The latest step is tested first, because the panels of earlier steps are not switched off
    // here when a later one opens.
    if (_isAnswersActivated) {
        return 3;
    }
    if (ShrinkPanel && ShrinkPanel->ActiveSelf()) {
        return 2;
    }
    if (EnlargePanel && EnlargePanel->ActiveSelf()) {
        return 1;
    }
    return 0;
}

void TutorialManager::OnStart() {
    // The groups start transparent, and each step fades its own in.
    for (const auto& group : {EnlargePanelGroup, ShrinkPanelGroup, AnswersPanelGroup}) {
        if (group) {
            group->SetAlpha(0.0f);
        }
    }
}

void TutorialManager::CheckForTutorial() {
    // The count rises at the end of every call, so only the first question this component sees can
    // start the lesson.
    if (GameManager::GameData().CurrentLevel == 0 && _questionCount == 0) {
        GameController* controller = GameManager::GameController();
        // MaxRounds is checked before the active question is asked for, so a match without rounds
        // gives null and takes the skip branch below.
        const Question* question =
            controller != nullptr && controller->MaxRounds() > 0 ? &controller->ActiveQuestion() : nullptr;
        // The lesson's answer step has two buttons: a question it cannot show is played without it.
        if (question == nullptr || question->answers.size() != 2 || question->correctAnswer < 0 ||
            question->correctAnswer > 1) {
            engine::Log::Warning("The first question is not a two-answer question; the tutorial is skipped.");
        } else {
            _isInTutorialLevel = true;
            if (AnswersWrapper) {
                // The lock holds until Finish, the one place here that makes these buttons
                // interactable again.
                AnswersWrapper->SetButtonsInteractable(false);
            }
            if (question->image.empty()) {
                // Nothing to zoom: the lesson goes straight to its answer step.
                ind = question->correctAnswer;
                Schedule(ENLARGE_DELAY, [this] { _ActivateAnswers(); });
            } else {
                Schedule(ENLARGE_DELAY, [this] { ActivateEnlargePanel(); });
            }
        }
    }
    ++_questionCount;
}

void TutorialManager::ActivateEnlargePanel() {
    if (_isEnlargeActivated) {
        return;
    }
    if (EnlargePanelGroup) {
        engine::UiTweens::Alpha(*EnlargePanelGroup, 1.0f, 0.3f);
    }
    // Set once and not cleared, so enlarging the picture again does not restart the step.
    _isEnlargeActivated = true;
    if (EnlargePanel) {
        EnlargePanel->SetActive(true);
    }
    if (PointerTransform) {
        Pulse(*PointerTransform);
    }
}

void TutorialManager::ActivateShrinkPanel() {
    if (_isShrinkActivated) {
        return;
    }
    if (ShrinkPanelGroup) {
        engine::UiTweens::Alpha(*ShrinkPanelGroup, 1.0f, 0.3f);
    }
    // The group begins to fade in at once, while the panel itself and its pointer become active
    // 0.25 s later. The flag below keeps a second call from scheduling this again.
    Schedule(SHRINK_POINTER_DELAY, [this] { _ActivateShrinkPanel(); });
    _isShrinkActivated = true;
}

void TutorialManager::_ActivateShrinkPanel() {
    if (ShrinkPanel) {
        ShrinkPanel->SetActive(true);
    }
    if (PointerTransformShrink) {
        Pulse(*PointerTransformShrink);
    }
}

void TutorialManager::ActivateAnswers() {
    GameController* controller = GameManager::GameController();
    if (controller == nullptr || controller->MaxRounds() == 0) {
        return;
    }
    // Both calls refresh the index and the pointer's x, which _ActivateAnswers reads later. An
    // index without a button leaves the earlier x in place.
    ind = controller->ActiveQuestion().correctAnswer;
    if (TutorialAnswersWrapper && ind >= 0 &&
        ind < static_cast<int>(TutorialAnswersWrapper->answerButtons.size()) &&
        TutorialAnswersWrapper->answerButtons[ind]) {
        xPos = TutorialAnswersWrapper->answerButtons[ind]
                   ->Owner()
                   .GetComponent<engine::RectTransform>()
                   ->AnchoredPosition()
                   .x;
    }
    ++counter;
    // The first call only counts, the second schedules the answer step, and the exact comparison
    // keeps a third from scheduling it again. Calls that return above are not counted.
    if (counter == 2) {
        Schedule(ANSWERS_DELAY, [this] { _ActivateAnswers(); });
    }
}

void TutorialManager::_ActivateAnswers() {
    _isAnswersActivated = true;
    if (AnswersPanelGroup) {
        engine::UiTweens::Alpha(*AnswersPanelGroup, 1.0f, 0.3f);
    }
    if (!TutorialAnswersWrapper) {
        // Without the copy of the buttons there is nothing to press: end the lesson so the match goes on.
        engine::Log::Warning("The tutorial has no answer buttons; it ends here.");
        // A negative answer unlocks the real buttons without selecting anything for the player.
        Finish(-1);
        return;
    }
    TutorialAnswersWrapper->Owner().SetActive(true);
    if (TutorialPointerTransform) {
        if (auto* rect = TutorialPointerTransform->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition(glm::vec2(xPos, rect->AnchoredPosition().y));
        }
        Pulse(*TutorialPointerTransform);
    }
    int right = ind == 0 ? 0 : 1;
    if (TutorialAnswersWrapper->answerButtons.size() > static_cast<size_t>(right) &&
        TutorialAnswersWrapper->answerButtons[right]) {
        xPos = TutorialAnswersWrapper->answerButtons[right]
                   ->Owner()
                   .GetComponent<engine::RectTransform>()
                   ->AnchoredPosition()
                   .x;
    }
    auto& buttons = TutorialAnswersWrapper->answerButtons;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (!buttons[i]) {
            continue;
        }
        // Only the correct button can be pressed and only it gets a listener, so the lesson passes
        // on no wrong answer.
        buttons[i]->SetInteractable(i == right);
        if (i == right) {
            buttons[i]->AddClickListener([this, i] { Finish(i); });
        }
    }
}

void TutorialManager::Finish(int answer) {
    // Makes a second call harmless: the answer is passed on once at most.
    if (!_isInTutorialLevel) {
        return;
    }
    // Cleared before the answer is passed on, so IsInTutorial already reads false while
    // SelectAnswer runs.
    _isInTutorialLevel = false;
    if (GameController* controller = GameManager::GameController(); controller != nullptr && answer >= 0) {
        controller->SelectAnswer(answer);
    }
    if (TutorialAnswersWrapper) {
        TutorialAnswersWrapper->Owner().SetActive(false);
    }
    if (TutorialPointerTransform) {
        TutorialPointerTransform->SetActive(false);
    }
    if (AnswersPanelGroup) {
        AnswersPanelGroup->SetAlpha(0.0f);
    }
    if (AnswersWrapper) {
        AnswersWrapper->SetButtonsInteractable(true);
    }
}

} // namespace game::Tutorial
