#include "game/meta/MapOldCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace game {

void MapOldCanvas::Show() {
    OldCanvasController::Show();
    auto& tweens = engine::TweenManager::Current();
    engine::GameObject& overlay = Owner();
    tweens.KillAll(&GetTransform()); // a pending switch-off of an earlier Hide
    for (size_t i = 0; i < overlay.ChildCount(); ++i) {
        engine::Transform& child = overlay.Child(i)->GetTransform();
        tweens.KillAll(&child);
        tweens.Scale(child, 1.0f, SHOW_SECONDS).SetDelay(SHOW_DELAY).SetEase(engine::Ease::OutBack);
    }
}

void MapOldCanvas::Hide() {
    auto& tweens = engine::TweenManager::Current();
    engine::GameObject& overlay = Owner();
    for (size_t i = 0; i < overlay.ChildCount(); ++i) {
        engine::Transform& child = overlay.Child(i)->GetTransform();
        tweens.KillAll(&child);
        tweens.Scale(child, 0.0f, HIDE_SECONDS).SetEase(engine::Ease::InBack);
    }
    // The wait is a tween of the overlay's own scale to where it is, so it goes with the overlay.
    engine::Transform& own = GetTransform();
    tweens.KillAll(&own);
    engine::Handle<MapOldCanvas> self = this;
    tweens.Scale(own, own.LocalScale(), HIDE_OFF_AFTER).OnComplete([self] {
        if (self) {
            self->OldCanvasController::Hide();
        }
    });
}

} // namespace game
