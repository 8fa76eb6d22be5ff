/*
 * Opens and closes a dialog with tweens on two targets, the backdrop graphic and the panel's
 * transform. Each call kills what runs on a target before starting its own tween, so two movements
 * never compete. Hide raises willDismiss, and FinishHiding, reached from the slide's completion or
 * from a delayed call, ends the closing. OnToggle is called as a movement starts, not when it
 * ends.
 */
#include "game/ui/BasicModal.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace game {

void BasicModal::Show() {
    if (willDismiss) {
        return;
    }
    Owner().SetActive(true);
    auto& tweens = engine::TweenManager::Current();
    if (backdrop) {
        tweens.KillAll(backdrop.Get());
        engine::UiTweens::Alpha(*backdrop, backdropAlpha, FADE_DURATION);
    }
    if (modal) {
        engine::Transform& panel = modal->GetTransform();
        tweens.KillAll(&panel);
        // From puts the panel at -1280 first, so Show on a dialog that is already open slides it
        // in again.
        tweens.MoveLocalY(panel, 0.0f, SLIDE_DURATION).From(HIDDEN_Y).SetEase(engine::Ease::OutBack);
    }
    if (OnToggle) {
        OnToggle(false);
    }
}

void BasicModal::Hide() {
    if (willDismiss) {
        return;
    }
    willDismiss = true;
    auto& tweens = engine::TweenManager::Current();
    if (backdrop) {
        tweens.KillAll(backdrop.Get());
        engine::UiTweens::Alpha(*backdrop, 0.0f, FADE_DURATION);
    }
    engine::Handle<BasicModal> self(this);
    if (modal) {
        engine::Transform& panel = modal->GetTransform();
        tweens.KillAll(&panel);
        tweens.MoveLocalY(panel, HIDDEN_Y, SLIDE_DURATION).SetEase(engine::Ease::OutBack).OnComplete([self] {
            if (self) {
                self->FinishHiding();
            }
        });
    } else {
        // Without a panel no slide can report its end, so a wait of the same 0.5 s does; it
        // outlasts the 0.4 s fade.
        tweens
            .DelayedCall(
                SLIDE_DURATION,
                [self] {
                    if (self) {
                        self->FinishHiding();
                    }
                },
                true)
            .SetLink(*this);
    }
    if (OnToggle) {
        OnToggle(true);
    }
}

bool BasicModal::IsActive() const {
    return Owner().ActiveSelf();
}

void BasicModal::FinishHiding() {
    Owner().SetActive(false);
    // Until this is lowered, Show and Hide both return at once.
    willDismiss = false;
}

} // namespace game
