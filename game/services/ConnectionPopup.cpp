/*
 * Resets the panel to its waiting view and replays the entry on each activation, so a second
 * outage looks like the first. ActivateGotConnected only swaps the views; hiding the root object
 * is left to the caller.
 */
#include "game/services/ConnectionPopup.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopupMotion.h"

namespace game {

void ConnectionPopup::ActivateGotConnected() {
    if (_gotConnectedContainer) {
        _gotConnectedContainer->SetActive(true);
    }
    if (_waitingForConnectionContainer) {
        _waitingForConnectionContainer->SetActive(false);
    }
}

void ConnectionPopup::OnEnable() {
    if (_waitingForConnectionContainer) {
        _waitingForConnectionContainer->SetActive(true);
    }
    if (_gotConnectedContainer) {
        _gotConnectedContainer->SetActive(false);
    }
    if (!_popup) {
        return;
    }
    float x = _popup->AnchoredPosition().x;
    // Read at each entry to fit the current screen: with a height of 1920 the panel rises from y =
    // -1920 to 100, then settles at 0.
    _startPosition = {x, -static_cast<float>(engine::Screen::Height())};
    _centerPosition = {x, 0.0f};
    _overshootPosition = _centerPosition + glm::vec2(0.0f, 100.0f);
    _popup->SetAnchoredPosition(_startPosition);
    PopupMotion::RiseAndSettle(*_popup, _overshootPosition, _centerPosition, _animationDuration);
}

void ConnectionPopup::OnDisable() {
    if (_popup) {
        engine::TweenManager::Current().KillAll(_popup.Get());
    }
}

} // namespace game
