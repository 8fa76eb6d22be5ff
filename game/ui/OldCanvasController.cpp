/*
 * Switches a screen's canvas on and off at once; showing and hiding both end in SetCanvasEnabled.
 */
#include "game/ui/OldCanvasController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace game {

void OldCanvasController::Show() {
    SetCanvasEnabled(true);
}
void OldCanvasController::Hide() {
    SetCanvasEnabled(false);
}
void OldCanvasController::HideInstantly() {
    SetCanvasEnabled(false);
}

void OldCanvasController::OnCreate() {
    if (!canvas) {
        canvas = Owner().GetComponent<engine::Canvas>();
    }
}

void OldCanvasController::SetCanvasEnabled(bool enabled) {
    // Repeats the lookup for calls that come before OnCreate; without a Canvas the call does
    // nothing.
    if (!canvas) {
        canvas = Owner().GetComponent<engine::Canvas>();
    }
    if (canvas) {
        canvas->SetEnabled(enabled);
    }
}

} // namespace game
