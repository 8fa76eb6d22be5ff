/*
 * Folds the enabled groups from an object up to its root canvas into one Effect. Nothing is
 * cached: Resolve walks the parents on each call, so a changed flag shows in the next result.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    float clamped = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so setting 1.5 on a group already at 1 notes no change.
    if (clamped != alpha) {
        alpha = clamped;
        if (Attached()) {
            Owner().GetWorld().NoteUiChange(); // the canvas's geometry carries the group's alpha
        }
    }
}

void CanvasGroup::OnCreate() {
    RectTransform::Announce(*this, true);
}
void CanvasGroup::OnDestroy() {
    RectTransform::Announce(*this, false);
}

CanvasGroup::Effect CanvasGroup::Resolve(const GameObject& object) {
    Effect effect;
    for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
        bool stop = false;
        const auto* rect = at->GetComponent<RectTransform>();
        if (rect == nullptr) {
            break; // above the UI
        }
        for (const CanvasGroup* group : rect->Groups()) {
            if (!group->Enabled()) {
                continue;
            }
            effect.alpha *= group->alpha;
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
            // Only noted here, so the other groups on this object still count before the walk
            // ends. Alphas 0.5 and 0.5 give 0.25 either way.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) {
            break;
        }
        // A nested canvas does not end the walk; groups above it still apply.
        if (const auto* canvas = rect->OwnCanvas(); canvas != nullptr && canvas->IsRootCanvas()) {
            break;
        }
    }
    return effect;
}

} // namespace engine
