#include "game/meta/GameoverOldCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/content/LevelManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneMaster.h"
#include "game/match/GameController.h"
#include "game/match/MatchPreload.h"
#include "game/services/AdService.h"
#include "game/services/Analytics.h"

namespace game {

bool GameoverOldCanvas::ReviveOffered() const {
    return shown && reviveButton && reviveButton->ActiveSelf();
}

void GameoverOldCanvas::PopIn(engine::GameObject& button, float delay) {
    engine::TweenManager::Current()
        .Scale(button.GetTransform(), 1.0f, 0.4f)
        .From(0.0f)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(delay);
}

void GameoverOldCanvas::Show() {
    OldCanvasController::Show();
    shown = true;
    asked = false;
    if (_backButton) {
        _backButton->Owner().SetActive(false);
    }
    if (restartButton) {
        PopIn(*restartButton, 0.1f);
    }
    if (homeButton) {
        PopIn(*homeButton, 0.2f);
    }
    GameController* controller = GameManager::GameController();
    bool revive = controller != nullptr && controller->CanRevive() && !controller->IsLastRound();
    if (reviveButton) {
        if (revive) {
            PopIn(*reviveButton, 0.1f);
        }
        reviveButton->SetActive(revive);
    }
    if (restartButton) {
        restartButton->SetActive(!revive);
    }
}

void GameoverOldCanvas::Hide() {
    OldCanvasController::Hide();
    shown = false;
}

void GameoverOldCanvas::PlayAgain() {
    if (engine::World::Current().Scenes().Busy()) {
        return; // a second tap while the next match loads
    }
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->LoadQuestions();
    }
    // As from Home: the next bots are drawn now and their models read behind this screen, so the new match's
    // build frame only instantiates them.
    MatchPreload::LoadMatch();
}

void GameoverOldCanvas::Home() {
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->LoadQuestions();
    }
    SceneMaster::LoadScene(GameScene::Home);
}

void GameoverOldCanvas::HandleReviveClick() {
    AdService* ads = AdService::Instance();
    // One ad at a time: a second tap while the first ad is on its way would buy a second revive's callback.
    if (ads == nullptr || asked || !ads->IsRewardedVideoAvailable()) {
        return;
    }
    asked = true;
    engine::Handle<GameoverOldCanvas> self(this);
    ads->ShowRewardedAd([self](bool rewarded) {
        if (self) {
            self->asked = false;
        }
        if (!rewarded) {
            return;
        }
        Analytics::LogAdEvent("Rw_watched");
        Analytics::LogAdEvent("Rw_watched_revive");
        if (GameController* controller = GameManager::GameController()) {
            controller->RevivePlayer();
        }
    });
}

} // namespace game
