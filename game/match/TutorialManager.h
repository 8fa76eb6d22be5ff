// The tutorial of the first level: on the first question of every match played on level 0 it teaches zooming
// the question picture open and shut, and answering. While it runs the real answer buttons are locked, taps
// on the answer areas are ignored and the round timer stands still. Three hint panels follow one another,
// each with a pulsing pointer: "enlarge" (tap the picture), "shrink" (tap to close it) and "answers" (a copy
// of the two answer buttons, only the right one pressable). Pressing it ends the tutorial and answers for the
// player. The panels are widgets of the HUD's canvas made by the scene builder; this component holds handles
// to them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class CanvasGroup;
class GameObject;
class UiImage;
} // namespace engine

namespace game {

class AnswersWrapper;

namespace Tutorial {

class TutorialManager : public engine::Component {
public:
    static constexpr float ENLARGE_DELAY = 2.65f;
    static constexpr float SHRINK_POINTER_DELAY = 0.25f;
    static constexpr float ANSWERS_DELAY = 0.7f;

    engine::Handle<AnswersWrapper> AnswersWrapper;
    engine::Handle<engine::GameObject> EnlargePanel;
    engine::Handle<engine::GameObject> PointerTransform;
    engine::Handle<engine::UiImage> QuestionSprite;
    engine::Handle<engine::GameObject> ShrinkPanel;
    engine::Handle<engine::UiImage> QuestionSpriteShrink;
    engine::Handle<engine::GameObject> PointerTransformShrink;
    engine::Handle<engine::CanvasGroup> EnlargePanelGroup;
    engine::Handle<engine::CanvasGroup> ShrinkPanelGroup;
    engine::Handle<engine::CanvasGroup> AnswersPanelGroup;
    engine::Handle<::game::AnswersWrapper> TutorialAnswersWrapper;
    engine::Handle<engine::GameObject> TutorialPointerTransform;

    bool IsInTutorial() const { return _isInTutorialLevel; }
    int QuestionCount() const { return _questionCount; }
    int Counter() const { return counter; }
    // Which step shows: 0 none, 1 enlarge, 2 shrink, 3 answers (for tests and the autoplay).
    int Step() const;

    void CheckForTutorial();
    void ActivateEnlargePanel();
    void ActivateShrinkPanel();
    void ActivateAnswers();

    void OnStart() override;

private:
    void _ActivateShrinkPanel();
    void _ActivateAnswers();
    void Finish(int answer);
    static void Pulse(engine::GameObject& pointer);

    bool _isInTutorialLevel = false;
    int _questionCount = 0;
    bool _isEnlargeActivated = false;
    bool _isShrinkActivated = false;
    bool _isAnswersActivated = false;
    float xPos = 0.0f;
    int ind = 0;
    int counter = 0;
};

} // namespace Tutorial
} // namespace game
