#include "game/services/ConnectionPopup.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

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
    _startPosition = {x, -static_cast<float>(engine::Screen::Height())};
    _centerPosition = {x, 0.0f};
    _overshootPosition = _centerPosition + glm::vec2(0.0f, 100.0f);
    _popup->SetAnchoredPosition(_startPosition);
    engine::Handle<engine::RectTransform> rect = _popup;
    glm::vec2 center = _centerPosition;
    float half = _animationDuration * 0.5f;
    engine::UiTweens::AnchoredPosition(*_popup, _overshootPosition, half)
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

void ConnectionPopup::OnDisable() {
    if (_popup) {
        engine::TweenManager::Current().KillAll(_popup.Get());
    }
}

} // namespace game
