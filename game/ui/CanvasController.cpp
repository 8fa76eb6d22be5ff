/*
 * Switches a screen's canvas and keeps the screen registered from creation to destruction. Show
 * and Hide reach the canvas through OwnCanvas, which searches whenever the handle is empty, so
 * they also work before OnCreate has run.
 */
#include "game/ui/CanvasController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UIManager.h"

namespace game {

void CanvasController::Show() {
    if (engine::Canvas* own = OwnCanvas()) {
        own->SetEnabled(true);
    }
    if (OnToggle) {
        // Called even when no canvas was found or the screen was already shown.
        OnToggle(false);
    }
}

void CanvasController::Hide() {
    if (engine::Canvas* own = OwnCanvas()) {
        own->SetEnabled(false);
    }
    if (OnToggle) {
        OnToggle(true);
    }
}

bool CanvasController::Enabled() const {
    // The qualified name asks for the component's own switch, whatever Canvas may declare as
    // Enabled. An empty handle counts as off; no search is made here.
    return canvas && canvas->engine::Component::Enabled();
}

engine::Canvas* CanvasController::OwnCanvas() {
    if (!canvas) {
        canvas = Owner().GetComponent<engine::Canvas>();
    }
    return canvas.Get();
}

void CanvasController::OnCreate() {
    OwnCanvas();
    UIManager::Instance().RegisterCanvas(this);
}

void CanvasController::OnDestroy() {
    // Nothing is registered without a manager, and none must be made while objects are being torn down.
    if (!isQuitting && UIManager::HasInstance()) {
        UIManager::Instance().UnregisterCanvas(this);
    }
}

void CanvasController::OnQuit() {
    isQuitting = true;
}

} // namespace game
