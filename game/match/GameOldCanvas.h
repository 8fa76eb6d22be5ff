// The match HUD, laid over the arena: the waiting view until the first question, the question panel with its
// zoomable picture, the answer buttons (layouts for two, three and four answers), the round title and dots,
// the timer bar and the time-up picture, the praise with the gem reward, the gem counter, the reaction list,
// the joker button and the back button. The match controller drives it; its answer buttons call the
// controller back. While the tutorial runs it feeds the tutorial's copies of the picture and the answers.
//
// The scene builder makes the widgets (GameHudLayout) and sets every handle below; the canvas's objects own
// them.
#pragma once

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/ui/OldCanvasController.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
struct FontMaterial;
class GameObject;
class Label;
class RectTransform;
class Sprite;
class UiImage;
} // namespace engine

namespace game {

class AnswersWrapper;
class ReactController;
class RoundIndicator;
namespace Tutorial {
class TutorialManager;
}

class GameOldCanvas : public OldCanvasController {
public:
    static constexpr glm::vec2 ZOOMED_SIZE{400.0f, 400.0f};
    static constexpr glm::vec2 SMALL_SIZE{100.0f, 100.0f};

    engine::Handle<Tutorial::TutorialManager> TutorialManager;
    engine::Handle<engine::GameObject> waitingPlayersObject;
    engine::Handle<engine::GameObject> gameElements;
    engine::Handle<engine::Label> questionLabel;
    engine::Handle<engine::GameObject> reactTransform;
    engine::Handle<ReactController> reactController;
    engine::Handle<engine::Label> roundLabel;
    engine::Handle<RoundIndicator> roundIndicator;
    // Entry k - 1 serves k + 1 answers: two, three and four.
    std::vector<engine::Handle<AnswersWrapper>> answerWrappers;
    engine::Handle<engine::GameObject> jokerButton;
    engine::Handle<engine::RectTransform> questionImageBox;
    engine::Handle<engine::UiImage> questionImage;
    engine::Handle<engine::GameObject> pointerTransform;
    engine::Handle<engine::Label> gemLabel;
    engine::Handle<engine::Label> feedbackLabel;
    engine::Handle<engine::Label> feedbackGemLabel;
    engine::Handle<engine::Label> speedBonusLabel;
    std::vector<std::shared_ptr<engine::FontMaterial>> feedbackFontMaterials;
    engine::Handle<engine::UiImage> timerProgressImage;
    engine::Handle<engine::UiImage> timeUpImage;
    engine::Handle<engine::GameObject> questionBox;
    engine::Handle<engine::Button> _backButton;

    // The share of the round's time left, written by the match controller every frame.
    float TimeProgress = 1.0f;

    bool IsZoomed() const { return isZoomed; }
    bool CanZoom() const { return canZoom; }
    bool IsHidden() const { return _isHidden; }
    // The layout in use (the answer count - 1).
    int QuestionType() const { return questionType; }
    AnswersWrapper* CurrentAnswers() const;
    bool JokerShown() const;

    void SetQuestion(int type, const std::string& question, const std::vector<std::string>& answers,
                     std::shared_ptr<const engine::Sprite> imageSprite, bool hasImage);
    void InitializeRoundIndicator(int rounds);
    void SetRound(int round);
    void ToggleJokerButton(bool state);
    void EnableAllAnswers();
    void HighlightSelection(int answer);
    void HighlightAnswer();
    void DisableRevealedAnswers(int answer1, int answer2);
    void ShowFeedback(const std::string& text, int gemAmount);
    void ShowTimer();
    void HideTimer();
    engine::Tween ShowTimeUp();
    void HideTimeUp();
    void ShowQuestionElements();
    void HideQuestionElements();

    void AnswerQuestion(int answer);
    void ToggleZoomImage();
    void ZoomImage();
    void UnzoomImage();
    void OnBackClick();
    void SetImage(std::shared_ptr<const engine::Sprite> sprite);
    void UpdateGemLabel(int gems);
    void HideSpeedBonusElements();
    void HideTimerCompletely();

    void Show() override;
    void Hide() override;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnIsAdOpen(bool isAdOpen);
    engine::Routine WaitForPicture();
    void PopIn(engine::Transform& transform, float scale = 1.0f);

    bool isZoomed = false;
    bool canZoom = false;
    int questionType = 1;
    bool _isHidden = false;
    bool _isGemsUpdatedOnEntrance = false;
    int adListener = 0;
    engine::RoutineHandle pictureWait;
};

} // namespace game
