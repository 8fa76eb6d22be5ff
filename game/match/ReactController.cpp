/*
 * Opens and closes the reaction list with staggered scale tweens, and hands a tapped picture to
 * the player before toggling the list. The list's active flag is the open state, and pendingHide
 * holds the id of the scheduled hide, or 0 for none. The list therefore still counts as open while
 * its buttons shrink.
 */
#include "game/match/ReactController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "game/match/PlayerController.h"
#include "game/services/Analytics.h"

namespace game {

bool ReactController::IsOpen() const {
    return reactList && reactList->ActiveSelf();
}

void ReactController::ToggleReactList() {
    engine::GameObject* list = reactList.Get();
    if (list == nullptr) {
        return;
    }
    auto& tweens = engine::TweenManager::Current();
    size_t n = list->ChildCount();
    if (!list->ActiveSelf()) {
        if (pendingHide != 0) {
            CancelScheduled(pendingHide);
            pendingHide = 0;
        }
        list->SetActive(true);
        for (size_t i = 0; i < n; ++i) {
            engine::Transform& child = list->Child(i)->GetTransform();
            // Finishes tweens left over from closing, so they do not fight the pop-in.
            tweens.CompleteAll(&child);
            tweens.Scale(child, 1.0f, 0.25f)
                .From(0.0f)
                .SetEase(engine::Ease::OutBack)
                .SetDelay(0.05f * static_cast<float>(i + 1));
        }
        return;
    }
    if (pendingHide != 0) {
        return; // already closing
    }
    for (size_t i = 0; i < n; ++i) {
        // The last button goes first: with four, the delays are 0.15, 0.1, 0.05 and 0 s, the
        // shrinking ends at 0.25 s and the list hides at 0.45 s.
        tweens.Scale(list->Child(i)->GetTransform(), 0.0f, 0.1f)
            .SetEase(engine::Ease::InBack)
            .SetDelay(0.05f * static_cast<float>(n - 1 - i));
    }
    engine::Handle<engine::GameObject> target(list);
    pendingHide = Schedule(0.05f * static_cast<float>(n) + 0.25f, [this, target] {
        pendingHide = 0;
        if (target) {
            target->SetActive(false);
        }
    });
}

void ReactController::HandleReactClick(std::shared_ptr<engine::Sprite> sprite) {
    if (PlayerController* player = PlayerController::Current()) {
        player->React(std::move(sprite), 0.0f);
    }
    Analytics::LogAdEvent("react");
    ToggleReactList();
}

} // namespace game
