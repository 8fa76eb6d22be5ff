// The finish screen of a won tournament: it pays the match's gems at once (stored before any button is
// pressed), offers to double them for a rewarded video, counts the gem label up as gem particles reach it and
// then leaves the Game scene: to the chest room while items are locked, to the world map after a completed
// level, else home. Its back button stays hidden; the screen stays until the scene changes.
// The scene builder makes the widgets (EndScreensLayout) and sets the handles below.
#pragma once

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/ui/OldCanvasController.h"

#include <cstdint>

namespace engine {
class Button;
class Label;
class UiParticleAttractor;
class UiParticleSystem;
} // namespace engine

namespace game {

class FinishOldCanvas : public OldCanvasController {
public:
    static constexpr int PARTICLES = 25;
    static constexpr int FLAT_REWARD = 100;
    static constexpr float EXIT_DELAY = 3.0f;

    engine::Handle<engine::Label> gemLabel;
    engine::Handle<engine::Button> normalRewardButton;
    engine::Handle<engine::Button> extraRewardButton;
    engine::Handle<engine::Label> normalRewardLabel;
    engine::Handle<engine::Label> extraRewardLabel;
    engine::Handle<engine::Button> _backButton;
    engine::Handle<engine::UiParticleSystem> particleAttract;
    engine::Handle<engine::UiParticleAttractor> attractor;
    int32_t fixedReward = -1;
    engine::Tween normalRewardTween;

    // fixedReward when above 0, else the match's gems.
    int32_t Reward() const;
    bool IsShown() const { return shown; }
    // The label's count-up: the particles that arrived of the current grant.
    int CountStep() const { return step; }

    void Show() override;
    void UpdateGemLabel(int amount);
    void HandleRewardClick();
    void Handle5XRewardClick();
    void ProceedFinish();
    void BackToHome();

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine DisableAlert();
    void OnDoubleReward(bool rewarded);
    void CountUp(int from, int amount);
    void PopIn(engine::Button& button, float delay, engine::Tween* keep = nullptr);

    int step = 0;
    int gem = 0;
    int countAmount = 0;
    int attractListener = 0;
    bool shown = false;
    bool granting = false;
};

} // namespace game
