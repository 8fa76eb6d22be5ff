/*
 * Drives the match HUD: it swaps the waiting view for the question, picks the answer layout,
 * animates the panels and passes taps on to the match controller. SetQuestion starts each round
 * and sets questionType, which CurrentAnswers then uses for every later call on the buttons, so it
 * has to come before them. The time bar is fed through TimeProgress and eased in OnUpdate, which
 * also closes a zoomed picture. Widget handles are tested before use, so a HUD with some widgets
 * left out still works.
 */
#include "game/match/GameOldCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Settings.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/content/Question.h"
#include "game/core/GameManager.h"
#include "game/core/SceneMaster.h"
#include "game/match/AnswersWrapper.h"
#include "game/match/GameController.h"
#include "game/match/ReactController.h"
#include "game/match/RoundIndicator.h"
#include "game/match/TutorialManager.h"
#include "game/services/AdService.h"
#include "game/services/Analytics.h"
#include "game/ui/Localization.h"
#include "game/ui/TextFit.h"

#include <algorithm>

namespace game {

namespace {

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    // Blank text has to leave here: substr with npos as its start would throw. Otherwise both ends
    // are inclusive, hence the + 1: for "  ab " first is 2, last is 3 and the length is 2.
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool InTutorial(const engine::Handle<Tutorial::TutorialManager>& tutorial) {
    return tutorial && tutorial->IsInTutorial();
}

} // namespace

void GameOldCanvas::PopIn(engine::Transform& transform, float scale) {
    auto& tweens = engine::TweenManager::Current();
    // Drops running tweens first, so that a shrink left over from HideQuestionElements cannot
    // fight the growth. The pop starts from whatever scale the element has now.
    tweens.KillAll(&transform);
    tweens.Scale(transform, scale, 0.5f).SetEase(engine::Ease::OutBack);
}

AnswersWrapper* GameOldCanvas::CurrentAnswers() const {
    // questionType is the answer count minus one, and the list starts at the two-answer layout:
    // three answers give type 2 and index 1. Callers must expect null, both for an index outside
    // the list and for an empty handle.
    int index = questionType - 1;
    if (index < 0 || index >= static_cast<int>(answerWrappers.size())) {
        return nullptr;
    }
    return answerWrappers[index].Get();
}

bool GameOldCanvas::JokerShown() const {
    return jokerButton && jokerButton->ActiveSelf();
}

void GameOldCanvas::OnCreate() {
    OldCanvasController::OnCreate();
    if (AdService* ads = AdService::Instance()) {
        adListener = ads->IsAdOpenEvent.AddListener([this](bool open) { OnIsAdOpen(open); });
        // An ad may already be open when the HUD is created, so the present state is read as well
        // as the later changes.
        if (ads->IsAdOpened && _backButton) {
            _backButton->Owner().SetActive(false);
        }
    }
    // The time-up picture and the praise stay active but at scale 0, which hides them until
    // ShowTimeUp or ShowFeedback scales them up.
    if (timeUpImage) {
        timeUpImage->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    if (feedbackLabel) {
        feedbackLabel->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
}

void GameOldCanvas::OnDestroy() {
    // The listener captures a raw this, so it must be gone before the canvas is. An adListener of
    // 0 means that none was added.
    if (AdService* ads = AdService::Instance(); ads != nullptr && adListener != 0) {
        ads->IsAdOpenEvent.RemoveListener(adListener);
    }
}

void GameOldCanvas::OnIsAdOpen(bool isAdOpen) {
    if (!_backButton) {
        return;
    }
    if (isAdOpen) {
        // The back button is gone while an ad is open. It returns on closing only if Hide has not
        // run, or a late ad event would put it back over an end screen.
        _backButton->Owner().SetActive(false);
    } else if (!_isHidden) {
        _backButton->Owner().SetActive(true);
    }
}

// The type argument is ignored; the layout follows from the number of answers. The waiting view
// being active marks the first question, and only then do the game elements make their entrance.
void GameOldCanvas::SetQuestion(int /*type*/, const std::string& question,
                                const std::vector<std::string>& answers,
                                std::shared_ptr<const engine::Sprite> imageSprite, bool hasImage) {
    auto& tweens = engine::TweenManager::Current();
    if (waitingPlayersObject && waitingPlayersObject->ActiveSelf()) {
        waitingPlayersObject->SetActive(false);
        if (gameElements) {
            gameElements->SetActive(true);
            for (size_t i = 0; i < gameElements->ChildCount(); ++i) {
                engine::GameObject* child = gameElements->Child(i);
                if (child->Name() == "RoundLabel") {
                    continue;
                }
                // An answer layout pops its buttons instead: its own object keeps its size, so the buttons
                // can be placed over their areas in this frame.
                if (auto* layout = child->GetComponent<AnswersWrapper>()) {
                    for (const auto& button : layout->answerButtons) {
                        tweens.Scale(button->GetTransform(), 1.0f, 0.5f)
                            .From(0.0f)
                            .SetEase(engine::Ease::OutBack);
                    }
                    continue;
                }
                // Finishes running tweens before the scale is read as the target. A child caught
                // halfway, say at 0.4, would otherwise pop up to 0.4 and stay small.
                tweens.CompleteAll(&child->GetTransform());
                tweens.Scale(child->GetTransform(), child->GetTransform().LocalScale(), 0.5f)
                    .From(0.0f)
                    .SetEase(engine::Ease::OutBack);
            }
        }
        GameController* controller = GameManager::GameController();
        if (reactTransform) {
            reactTransform->SetActive(controller != nullptr && controller->IsReactEnabled());
        }
    }
    // The layout follows the answer count: two, three or four buttons.
    int count = std::clamp(static_cast<int>(answers.size()), 2, static_cast<int>(answerWrappers.size()) + 1);
    // With three layouts, a single answer is treated as two and five are treated as four, so an
    // odd count still selects an existing layout.
    questionType = count - 1;
    for (size_t i = 0; i < answerWrappers.size(); ++i) {
        if (answerWrappers[i]) {
            answerWrappers[i]->Owner().SetActive(static_cast<int>(i) == questionType - 1);
        }
    }
    if (AnswersWrapper* layout = CurrentAnswers()) {
        layout->InitializeAnswers(answers);
    }
    // The tutorial shows its own copy of the buttons, which needs the same texts as the real
    // layout.
    if (InTutorial(TutorialManager) && TutorialManager->TutorialAnswersWrapper) {
        TutorialManager->TutorialAnswersWrapper->InitializeAnswers(answers);
    }
    if (questionLabel) {
        questionLabel->SetText(Trim(question));
        TextFit::Fit(*questionLabel);
    }
    if (questionBox) {
        PopIn(questionBox->GetTransform());
    }
    if (roundIndicator) {
        PopIn(roundIndicator->GetTransform());
    }
    if (roundLabel) {
        PopIn(roundLabel->GetTransform());
    }
    if (!questionImageBox) {
        return;
    }
    if (!hasImage) {
        questionImageBox->Owner().SetActive(false);
        if (questionImage) {
            questionImage->SetSprite(nullptr); // a hidden frame need not keep the last round's picture
        }
        return;
    }
    questionImageBox->Owner().SetActive(true);
    if (imageSprite) {
        SetImage(imageSprite);
    } else {
        // The picture is still loading: the frame stays empty until it arrives.
        if (questionImage) {
            questionImage->SetSprite(nullptr);
        }
        // Stops the wait of an earlier question, so that at most one routine is filling the frame.
        if (pictureWait.IsRunning()) {
            StopRoutine(pictureWait);
        }
        pictureWait = StartRoutine(WaitForPicture());
    }
    engine::RectTransform& box = *questionImageBox;
    tweens.CompleteAll(&box);
    // The tween callbacks may run after the canvas is destroyed, so they hold a handle and test it
    // instead of capturing this.
    engine::Handle<GameOldCanvas> self(this);
    engine::UiTweens::Size(box, ZOOMED_SIZE, 0.4f).SetEase(engine::Ease::OutBack).OnComplete([self] {
        if (self) {
            self->isZoomed = true;
        }
    });
    tweens.CompleteAll(&box);
    // Shrinks the picture to its corner size after showing it large. The callback comes 2.5 s
    // after this call (2 s delay plus 0.5 s), and it is the only place that sets canZoom; before
    // that, ZoomImage and UnzoomImage do nothing.
    engine::UiTweens::Size(box, SMALL_SIZE, 0.5f)
        .SetEase(engine::Ease::InBack)
        .SetDelay(2.0f)
        .OnComplete([self] {
            if (self) {
                self->canZoom = true;
            }
        });
}

// Looks once a frame for the sprite of the active question and ends when it is there. The question
// is fetched anew each time, and MaxRounds is tested first because ActiveQuestion is only valid
// while there are rounds.
engine::Routine GameOldCanvas::WaitForPicture() {
    while (true) {
        GameController* controller = GameManager::GameController();
        if (controller == nullptr || controller->MaxRounds() == 0) {
            co_return;
        }
        if (auto sprite = controller->ActiveQuestion().imageSprite) {
            SetImage(sprite);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void GameOldCanvas::SetImage(std::shared_ptr<const engine::Sprite> sprite) {
    // The widgets draw sprites without changing them; the question keeps its own as read-only.
    auto shown = std::const_pointer_cast<engine::Sprite>(sprite);
    if (questionImage) {
        questionImage->SetSprite(shown);
    }
    // The tutorial's large and small views carry the same picture, including one that arrives late
    // through WaitForPicture.
    if (InTutorial(TutorialManager)) {
        if (TutorialManager->QuestionSprite) {
            TutorialManager->QuestionSprite->SetSprite(shown);
        }
        if (TutorialManager->QuestionSpriteShrink) {
            TutorialManager->QuestionSpriteShrink->SetSprite(shown);
        }
    }
}

void GameOldCanvas::InitializeRoundIndicator(int rounds) {
    if (roundIndicator) {
        roundIndicator->Initialize(rounds);
    }
}

void GameOldCanvas::SetRound(int round) {
    if (roundLabel) {
        // Rounds count from 0 inside the game: round 0 reads as 1 in the title, while the
        // indicator takes the raw index.
        roundLabel->SetText(Localization::GetLine("game_round", {std::to_string(round + 1)}));
        TextFit::Fit(*roundLabel);
    }
    if (roundIndicator) {
        roundIndicator->Fill(round);
    }
}

void GameOldCanvas::ToggleJokerButton(bool state) {
    // The joker shows while it can be bought: a button that does nothing would only confuse.
    if (jokerButton) {
        jokerButton->SetActive(state);
    }
}

void GameOldCanvas::EnableAllAnswers() {
    engine::Log::Debug("enabled " + std::to_string(questionType - 1));
    // A new question brings every button back, also those the joker took out of the last one.
    if (AnswersWrapper* layout = CurrentAnswers()) {
        layout->EnableAllAnswers();
        // The lock follows EnableAllAnswers so that enabling the buttons cannot undo it.
        if (InTutorial(TutorialManager)) {
            layout->SetButtonsInteractable(false);
        }
    }
}

void GameOldCanvas::HighlightSelection(int answer) {
    if (AnswersWrapper* layout = CurrentAnswers()) {
        layout->HighlightSelectedAnswer(answer);
    }
}

void GameOldCanvas::HighlightAnswer() {
    GameController* controller = GameManager::GameController();
    AnswersWrapper* layout = CurrentAnswers();
    // The right answer is read from the active question, which needs at least one round to exist.
    if (layout != nullptr && controller != nullptr && controller->MaxRounds() > 0) {
        layout->HighlightRightAnswer(controller->ActiveQuestion().correctAnswer);
    }
}

void GameOldCanvas::DisableRevealedAnswers(int answer1, int answer2) {
    if (AnswersWrapper* layout = CurrentAnswers()) {
        layout->DisableRevealedAnswers(answer1, answer2);
    }
}

void GameOldCanvas::ShowFeedback(const std::string& text, int gemAmount) {
    auto& tweens = engine::TweenManager::Current();
    if (feedbackLabel) {
        engine::Transform& praise = feedbackLabel->GetTransform();
        // Without this, the delayed shrink of an earlier praise would cut the new one short. The
        // text grows for 0.4 s, stands until 1.75 s and is gone at 2.5 s.
        tweens.KillAll(&praise);
        tweens.Scale(praise, 1.0f, 0.4f).From(0.0f).SetEase(engine::Ease::OutBack);
        tweens.Scale(praise, 0.0f, 0.75f).SetEase(engine::Ease::InBack).SetDelay(1.75f);
        feedbackLabel->SetText(text);
        TextFit::Fit(*feedbackLabel);
        if (!feedbackFontMaterials.empty()) {
            int pick = engine::Random::Range(0, static_cast<int>(feedbackFontMaterials.size()));
            feedbackLabel->SetMaterial(feedbackFontMaterials[pick]);
        }
    }
    if (feedbackGemLabel) {
        feedbackGemLabel->SetText("+" + std::to_string(gemAmount));
    }
    if (speedBonusLabel) {
        // The speed bonus shows only above the slow reward: a fast answer's 50 gems show it, a
        // slow answer's 25 do not.
        speedBonusLabel->Owner().SetActive(gemAmount > 25);
        speedBonusLabel->SetText(Localization::GetLine("speed_bonus"));
        TextFit::Fit(*speedBonusLabel);
    }
}

void GameOldCanvas::ShowTimer() {
    if (timerProgressImage) {
        engine::UiTweens::Alpha(*timerProgressImage, 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
    }
}

void GameOldCanvas::HideTimer() {
    if (timerProgressImage) {
        // Only the alpha fades; the object stays active and OnUpdate keeps moving its fill, so
        // ShowTimer can bring it back at the right level.
        engine::UiTweens::Alpha(*timerProgressImage, 0.0f, 0.35f).SetEase(engine::Ease::InBack);
    }
}

// Clears the question away and grows the time-up picture over 2 s. The tween is returned so that
// the caller can wait for it or chain to it; without a picture the result is an empty tween, after
// the other parts have been hidden all the same.
engine::Tween GameOldCanvas::ShowTimeUp() {
    if (reactTransform) {
        reactTransform->SetActive(false);
    }
    if (questionBox) {
        questionBox->SetActive(false);
    }
    if (AnswersWrapper* layout = CurrentAnswers()) {
        layout->Owner().SetActive(false);
    }
    if (jokerButton) {
        jokerButton->SetActive(false);
    }
    if (!timeUpImage) {
        return engine::Tween();
    }
    return engine::TweenManager::Current()
        .Scale(timeUpImage->GetTransform(), 1.0f, 2.0f)
        .SetEase(engine::Ease::OutBack);
}

void GameOldCanvas::HideTimeUp() {
    // Undoes ShowTimeUp except for the joker button, which stays hidden until ToggleJokerButton
    // shows it. Reactions return only if the controller has them enabled.
    GameController* controller = GameManager::GameController();
    if (reactTransform) {
        reactTransform->SetActive(controller != nullptr && controller->IsReactEnabled());
    }
    if (questionBox) {
        questionBox->SetActive(true);
    }
    if (AnswersWrapper* layout = CurrentAnswers()) {
        layout->Owner().SetActive(true);
    }
    if (timeUpImage) {
        // A growth still running would overwrite the zero scale on its next step, so it is killed
        // first.
        engine::TweenManager::Current().KillAll(&timeUpImage->GetTransform());
        timeUpImage->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
}

void GameOldCanvas::ShowQuestionElements() {
    auto& tweens = engine::TweenManager::Current();
    // Restores the dots, the title and the question panel, but not the answer buttons, which
    // HideQuestionElements hides too.
    for (engine::GameObject* part : {roundIndicator ? &roundIndicator->Owner() : nullptr,
                                     roundLabel ? &roundLabel->Owner() : nullptr, questionBox.Get()}) {
        if (part != nullptr) {
            tweens.Scale(part->GetTransform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
        }
    }
}

void GameOldCanvas::HideQuestionElements() {
    auto& tweens = engine::TweenManager::Current();
    for (engine::GameObject* part : {roundIndicator ? &roundIndicator->Owner() : nullptr,
                                     roundLabel ? &roundLabel->Owner() : nullptr, questionBox.Get()}) {
        if (part != nullptr) {
            tweens.Scale(part->GetTransform(), 0.0f, 0.5f).SetEase(engine::Ease::InBack);
        }
    }
    if (AnswersWrapper* layout = CurrentAnswers()) {
        layout->HideAnswers();
    }
}

void GameOldCanvas::AnswerQuestion(int answer) {
    if (GameController* controller = GameManager::GameController()) {
        controller->SelectAnswer(answer);
    }
}

void GameOldCanvas::ToggleZoomImage() {
    // This only opens the picture. Closing is left to OnUpdate, which reacts to a press anywhere
    // on the screen.
    if (isZoomed) {
        return;
    }
    if (InTutorial(TutorialManager) && TutorialManager->EnlargePanel) {
        TutorialManager->EnlargePanel->SetActive(false);
    }
    ZoomImage();
}

void GameOldCanvas::ZoomImage() {
    if (!canZoom || !questionImageBox) {
        return;
    }
    engine::RectTransform& box = *questionImageBox;
    engine::TweenManager::Current().CompleteAll(&box);
    engine::Handle<GameOldCanvas> self(this);
    // isZoomed turns true only when the growth has ended, so a press during these 0.4 s does not
    // close the picture again.
    engine::UiTweens::Size(box, ZOOMED_SIZE, 0.4f).SetEase(engine::Ease::OutBack).OnComplete([self] {
        if (self) {
            self->isZoomed = true;
        }
    });
    if (InTutorial(TutorialManager)) {
        TutorialManager->ActivateShrinkPanel();
    }
    // The first zoom while the pointer is showing retires it and stores that in the settings. The
    // event is therefore logged once per pointer shown, not on every zoom.
    if (pointerTransform && pointerTransform->ActiveSelf()) {
        engine::TweenManager::Current().CompleteAll(&pointerTransform->GetTransform());
        pointerTransform->SetActive(false);
        Analytics::LogAdEvent("zoom");
        engine::Settings::SetInt("pointer", 1);
    }
}

void GameOldCanvas::UnzoomImage() {
    if (!canZoom || !questionImageBox) {
        return;
    }
    if (InTutorial(TutorialManager)) {
        if (TutorialManager->ShrinkPanel) {
            TutorialManager->ShrinkPanel->SetActive(false);
        }
        TutorialManager->ActivateAnswers();
    }
    engine::RectTransform& box = *questionImageBox;
    engine::TweenManager::Current().CompleteAll(&box);
    engine::UiTweens::Size(box, SMALL_SIZE, 0.2f).SetEase(engine::Ease::InBack);
    // Cleared after CompleteAll, because finishing a growth may run the callback that sets
    // isZoomed. It does not wait for the shrink, so the next press does not unzoom a second time.
    isZoomed = false;
}

void GameOldCanvas::OnBackClick() {
    SceneMaster::LoadScene(GameScene::Home);
}

void GameOldCanvas::UpdateGemLabel(int gems) {
    if (!gemLabel) {
        return;
    }
    engine::Handle<engine::Label> label = gemLabel;
    auto& tweens = engine::TweenManager::Current();
    // Counts from the stored balance to gems, which is the new total and not the amount gained.
    // Call it before the balance is changed: with 100 stored and 150 passed the label runs from
    // 100 to 150, but with 150 already stored it would not move.
    tweens
        .Value<int>(engine::TweenTarget::Of(*gemLabel), GameManager::GameData().Gems, gems, 1.0f,
                    [label](const int& value) {
                        if (label) {
                            label->SetText(std::to_string(value));
                        }
                    })
        .OnComplete([label] {
            if (label) {
                engine::TweenManager::Current()
                    .Scale(label->GetTransform(), 1.2f, 0.15f)
                    .SetLoops(2, engine::LoopType::Yoyo);
            }
        });
}

void GameOldCanvas::HideSpeedBonusElements() {
    if (gemLabel) {
        gemLabel->Owner().SetActive(false);
    }
    if (feedbackLabel) {
        // Deactivates the whole object, so a later ShowFeedback sets the text and scale but
        // nothing appears.
        feedbackLabel->Owner().SetActive(false);
    }
}

void GameOldCanvas::HideTimerCompletely() {
    if (timerProgressImage) {
        timerProgressImage->Owner().SetActive(false);
    }
}

void GameOldCanvas::Show() {
    OldCanvasController::Show();
}

void GameOldCanvas::Hide() {
    OldCanvasController::Hide();
    if (_backButton) {
        _backButton->Owner().SetActive(false);
    }
    // Tells OnIsAdOpen to leave the back button hidden when an ad closes later.
    _isHidden = true;
}

void GameOldCanvas::OnUpdate() {
    if (timerProgressImage) {
        float fill = timerProgressImage->FillAmount();
        // A picture round starts at 1.2 (12 s of a 10 s round), so the clamp keeps the bar full
        // for the first 2 s.
        float target = std::clamp(TimeProgress, 0.0f, 1.0f);
        // Moves the bar by a share of the remaining gap: at 60 frames a second about a sixth per
        // frame. The cap of 1 is reached at 0.1 s, so a long frame lands on the target instead of
        // overshooting.
        fill += (target - fill) * std::min(1.0f, std::max(0.0f, 10.0f * engine::Time::DeltaTime()));
        timerProgressImage->SetFillAmount(fill);
    }
    if (isZoomed && engine::Input::GetPointerDown()) {
        UnzoomImage();
    }
    // Writes the balance once, on the first update; from then on the label changes through
    // UpdateGemLabel, whose count would be overwritten if this ran every frame.
    if (!_isGemsUpdatedOnEntrance) {
        if (gemLabel) {
            gemLabel->SetText(std::to_string(GameManager::GameData().Gems));
        }
        _isGemsUpdatedOnEntrance = true;
    }
}

} // namespace game
