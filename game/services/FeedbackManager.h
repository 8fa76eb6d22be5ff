// The rating prompt: five stars and a rate button on a panel that rises from below the screen. The home
// screen shows it once per installation (after the third match started); a tap on star k chooses k stars (the
// last tap counts), the rate button (off until a star is chosen) closes the prompt: 4 or 5 stars store
// "review" = 2 and start the store's review flow through the ReviewService, fewer store "review" = 1 and only
// close. The component sits on the prompt's root object, inactive until Show. The builder sets the star slots
// (the first child of each slot is its filled star), the rate button and the panel rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>
#include <glm/glm.hpp>

namespace engine {
class Button;
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

class ReviewService;

class FeedbackManager : public engine::Component {
public:
    static constexpr const char* REVIEW_KEY = "review";
    static constexpr int STARS = 5;
    static constexpr int HIGH_RATING = 4;

    std::array<engine::Handle<engine::GameObject>, STARS> _stars;
    engine::Handle<engine::Button> _rateButton;
    engine::Handle<engine::RectTransform> _popup;
    float _animationDuration = 1.0f;
    float _bounceDuration = 0.5f; // kept for the layout's authors; the entry does not use them
    float _bounceStrength = 0.5f;
    glm::vec2 _startPosition{0.0f};
    glm::vec2 _centerPosition{0.0f};
    glm::vec2 _overshootPosition{0.0f};
    int _showStatus = 0;
    engine::Handle<ReviewService> _reviewService;
    int _rating = 0;

    void Show(ReviewService* reviewService);
    void SetRating(int rating);
    void Rate();

    void OnEnable() override;

private:
    void UpdateStars();
};

} // namespace game
