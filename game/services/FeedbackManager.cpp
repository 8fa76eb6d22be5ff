/*
 * Takes a star choice, shows it on the filled stars and, on Rate, stores the outcome and perhaps
 * hands over to the review service. Show activates the root object, which brings the panel in
 * through OnEnable; SetRating then enables the rate button, and Rate closes the prompt. The star
 * animations run on real time, so a frozen time scale does not hold them up.
 */
#include "game/services/FeedbackManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Settings.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ReviewService.h"
#include "game/ui/PopupMotion.h"

namespace game {

void FeedbackManager::Show(ReviewService* reviewService) {
    _reviewService = reviewService;
    Owner().SetActive(true);
    if (_rateButton) {
        _rateButton->SetInteractable(false);
    }
}

void FeedbackManager::OnEnable() {
    if (!_popup) {
        return;
    }
    float x = _popup->AnchoredPosition().x;
    _startPosition = {x, -static_cast<float>(engine::Screen::Height())};
    _centerPosition = {x, 0.0f};
    _overshootPosition = {x, 100.0f};
    _popup->SetAnchoredPosition(_startPosition);
    PopupMotion::RiseAndSettle(*_popup, _overshootPosition, _centerPosition, _animationDuration);
}

void FeedbackManager::SetRating(int rating) {
    // Out-of-range values leave the previous choice and the button as they were.
    if (rating < 1 || rating > STARS) {
        return;
    }
    _rating = rating;
    if (_rateButton) {
        _rateButton->SetInteractable(true);
    }
    UpdateStars();
}

// Brings each filled star in line with _rating and animates only visible changes. Going from 2 to
// 4 stars grows indices 2 and 3 and leaves 0 and 1 alone; going from 5 to 2 shrinks indices 2, 3
// and 4.
void FeedbackManager::UpdateStars() {
    auto& tweens = engine::TweenManager::Current();
    for (int i = 0; i < STARS; ++i) {
        engine::GameObject* first = _stars[i] ? _stars[i]->Child(0) : nullptr;
        if (first == nullptr) {
            continue;
        }
        engine::GameObject& filled = *first;
        bool lit = i < _rating;
        // Finishes the animation of an earlier tap first, so two scale tweens do not compete for
        // one star.
        tweens.CompleteAll(&filled.GetTransform());
        if (!filled.ActiveSelf()) {
            tweens.Scale(filled.GetTransform(), 1.0f, 0.2f)
                .From(0.0f)
                .SetEase(engine::Ease::OutBack)
                .SetRealTime();
            filled.SetActive(lit);
        } else if (!lit) {
            // The star must stay active while it shrinks, so it is switched off on completion; the
            // handle covers a star destroyed in the meantime.
            engine::Handle<engine::GameObject> image = &filled;
            tweens.Scale(filled.GetTransform(), 0.0f, 0.2f)
                .SetEase(engine::Ease::InBack)
                .SetRealTime()
                .OnComplete([image] {
                    if (image) {
                        image->SetActive(false);
                    }
                });
        }
    }
}

void FeedbackManager::Rate() {
    if (_rating < 1) {
        return; // the button is off until a star is chosen
    }
    Owner().SetActive(false);
    if (_rating < HIGH_RATING) {
        engine::Settings::SetInt(REVIEW_KEY, 1);
        engine::Log::Info("Rating: " + std::to_string(_rating) + " stars, kept.");
        return;
    }
    // Stored before the review flow starts, so the value does not depend on how that flow ends.
    engine::Settings::SetInt(REVIEW_KEY, 2);
    engine::Log::Info("Rating: " + std::to_string(_rating) + " stars, on to the store review.");
    if (_reviewService) {
        _reviewService->ShowReviewModal();
    }
}

} // namespace game
