/*
 * Flies a saucer over each wrong area and tells the characters which point to rise to. Fire picks
 * the hover points and sends this saucer to the first, with copies for the others. MoveTo starts
 * the clip and sets targetPos, which OnUpdate then follows with SmoothDamp while shouldMove is
 * set. The clip's events call back into PlayAudio and GoBack, and GoBack ends the following.
 */
#include "game/match/UFOController.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/match/AnswerArea.h"
#include "game/match/Character.h"
#include "game/match/MatchSound.h"

#include <map>

namespace game {
namespace {

// The "Move" clip calls these by name.
const bool registered = [] {
    // Runs while statics are initialised, so the names are bound before a clip can play.
    engine::AnimationEvents::Register<UFOController>("PlayAudio", &UFOController::PlayAudio);
    engine::AnimationEvents::Register<UFOController>("GoBack", &UFOController::GoBack);
    return true;
}();

constexpr float SHOW_LENGTH = 5.0f; // the "Move" clip and a little more: how long a copy stays

} // namespace

glm::vec3 UFOController::HoverOver(const AnswerArea& area) {
    const glm::vec3 centre = area.GetTransform().Position();
    return glm::vec3(centre.x, HOVER_HEIGHT, centre.z - 0.1f);
}

glm::vec3 UFOController::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                    float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    glm::vec3 output = target + (change + temp) * exp;
    // No overshoot past the target.
    if (glm::dot(target - current, output - target) > 0.0f) {
        // The dot product is positive once the output lies beyond the target as seen from the
        // start. Snapping there also brings the velocity to zero.
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : glm::vec3(0.0f);
    }
    return output;
}

void UFOController::OnUpdate() {
    (void)registered;
    if (shouldMove) {
        GetTransform().SetPosition(SmoothDamp(GetTransform().Position(), targetPos, velocity, SMOOTH_TIME,
                                              engine::Time::DeltaTime()));
    }
}

void UFOController::Fire(int correctAnswer, const std::vector<Character*>& characters) {
    std::vector<AnswerArea*> wrong = WrongAreas(correctAnswer);
    if (wrong.size() <= 1) {
        // The one wrong area, or no arena to ask.
        MoveForCapture();
        if (!wrong.empty()) {
            // Has to follow MoveForCapture, which sets targetPos to the fixed point between two
            // areas. With no area known, that point stays.
            targetPos = HoverOver(*wrong.front());
        }
        for (Character* character : characters) {
            if (character != nullptr) {
                character->Capture(targetPos);
            }
        }
        return;
    }
    // One saucer per wrong area: this one takes the first, copies the others; each lifts its own area's
    // losers.
    std::map<AnswerArea*, UFOController*> saucers;
    MoveForCapture();
    targetPos = HoverOver(*wrong.front());
    saucers[wrong.front()] = this;
    for (size_t i = 1; i < wrong.size(); ++i) {
        if (auto* copy = static_cast<UFOController*>(MakeCopy(SHOW_LENGTH))) {
            // Copies leave the camera alone, so the zoom runs once however many saucers fly.
            copy->MoveTo(HoverOver(*wrong[i]), false);
            saucers[wrong[i]] = copy;
        }
    }
    for (Character* character : characters) {
        if (character == nullptr) {
            continue;
        }
        auto it = saucers.find(AreaOf(*character));
        // A character whose area has no saucer rises to this one's hover point.
        character->Capture(it != saucers.end() ? it->second->targetPos : targetPos);
    }
}

void UFOController::MoveForCapture() {
    MoveTo(HOVER_POINT, true);
}

void UFOController::MoveTo(const glm::vec3& hover, bool zoomCamera) {
    shouldMove = true;
    if (animator) {
        animator->SetTrigger("Move");
    }
    targetPos = hover;
    engine::Camera* camera = zoomCamera ? engine::Camera::Main() : nullptr;
    if (camera == nullptr) {
        return;
    }
    // Read before either tween starts, so the second returns to the true starting angle. From 60
    // the view narrows to 52.5 within 0.75 s and widens back to 60 between 3 and 4 s.
    const float f = camera->FieldOfView();
    auto& tweens = engine::TweenManager::Current();
    tweens.To(*camera, &engine::Camera::FieldOfView, &engine::Camera::SetFieldOfView, f - ZOOM, 0.75f);
    tweens.To(*camera, &engine::Camera::FieldOfView, &engine::Camera::SetFieldOfView, f, 1.0f).SetDelay(3.0f);
}

void UFOController::PlayAudio() {
    // Copies play the same clip and receive the same event, so only the original makes the sound.
    if (!IsCopy()) {
        MatchSound::Play("UFO", 1.0f);
    }
}

void UFOController::GoBack() {
    shouldMove = false;
}

} // namespace game
