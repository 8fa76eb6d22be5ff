/*
 * Moves a panel in two chained tweens, the second started when the first completes. A duration of
 * 0.4 gives 0.2 s up, 0.1 s of rest and 0.2 s back, 0.5 s in all.
 */
#include "game/ui/PopupMotion.h"

#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace game {

void PopupMotion::RiseAndSettle(engine::RectTransform& panel, glm::vec2 overshoot, glm::vec2 center,
                                float duration) {
    // The callback runs later, so it holds a handle it can test rather than the reference.
    engine::Handle<engine::RectTransform> rect = &panel;
    float half = duration * 0.5f;
    engine::UiTweens::AnchoredPosition(panel, overshoot, half)
        .SetEase(engine::Ease::OutQuad)
        .SetRealTime()
        .OnComplete([rect, center, half] {
            if (rect) {
                engine::UiTweens::AnchoredPosition(*rect, center, half)
                    .SetEase(engine::Ease::InOutQuad)
                    .SetDelay(0.1f)
                    .SetRealTime();
            }
        });
}

} // namespace game
