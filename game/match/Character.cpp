/*
 * Walks a contestant towards targetPos every frame; most other methods steer it by changing that
 * target, a few flags, an animator trigger or tweens on its transform. Begin records the start
 * spot and heading that ResetPosition and ResetRotation later go back to, so it has to run before
 * them and overwrites a target set earlier. The three eliminations set the eliminated flag at
 * once, which stops the turning and the "Running" updates in OnUpdate but not the walk itself. The
 * fall relies on that walk to sink, and the abduction has to keep the target in step with its
 * tween.
 */
#include "game/match/Character.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/match/CharacterSkin.h"
#include "game/match/GameControllerBase.h"
#include "game/match/MatchSound.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace game {
namespace {

// The heading about the vertical axis, in degrees, of a rotation whose forward is `forward`.
float Heading(const glm::vec3& forward) {
    // Zero looks along +Z: a forward of (1, 0, 0) gives 90 and (0, 0, -1) gives 180. The height is
    // ignored.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

} // namespace

void Character::OnStart() {
    Begin();
}

void Character::Begin() {
    engine::Transform& transform = GetTransform();
    initialPos = oldPosition = targetPos = transform.Position();
    mainCamera = engine::Camera::Main();
    initialRotationY = Heading(transform.Forward());
}

void Character::OnUpdate() {
    engine::Transform& transform = GetTransform();
    const glm::vec3 p = transform.Position();
    const float step = WALK_SPEED * engine::Time::SmoothDeltaTime();
    const glm::vec3 toTarget = targetPos - p;
    const float remaining = glm::length(toTarget);
    // The last step lands exactly on the target instead of passing it, which the exact comparison
    // with targetPos further down depends on. At a sixtieth of a second a step is 0.05 units. A
    // distance of zero never reaches the division.
    const glm::vec3 next =
        remaining <= step || remaining == 0.0f ? targetPos : p + toTarget / remaining * step;
    transform.SetPosition(next);

    if (!mainCamera) {
        mainCamera = engine::Camera::Main();
    }
    if (nameLabel && mainCamera) {
        engine::GameObject* holder = &nameLabel->Owner();
        // The whole canvas turns when there is one, not just the text on it. Copying the camera's
        // rotation keeps the name parallel to the screen wherever the contestant stands.
        if (auto* canvas = holder->GetComponentInParent<engine::Canvas>()) {
            holder = &canvas->Owner();
        }
        holder->GetTransform().SetRotation(mainCamera->GetTransform().Rotation());
    }

    if (!eliminated) {
        // Turn the way it walks; only the flat direction counts, so a target a little higher (the player's)
        // does not tip the contestant over.
        glm::vec3 flat = targetPos - next;
        flat.y = 0.0f;
        // On arrival the flat direction is zero and the heading is left alone; otherwise this
        // would overwrite the turn that ResetRotation tweens.
        if (glm::length(flat) > 1e-5f) {
            transform.SetEulerAngles(glm::vec3(0.0f, Heading(flat), 0.0f));
        }
        const float dt = engine::Time::DeltaTime();
        // Measured from the distance really covered since the last frame; a frame without elapsed
        // time counts as standing still.
        const float speed = dt > 0.0f ? glm::length(next - oldPosition) / dt : 0.0f;
        if (animator) {
            animator->SetBool("Running", speed > RUNNING_SPEED);
        }
    }
    oldPosition = transform.Position();

    // On its answer's spot it turns round to the camera, as it stands at the start, so the player sees faces.
    if (!eliminated && !isReturning && SelectedAnswer >= 0 && next == targetPos && !facingCamera) {
        // Starts the turn once per answer; SelectAnswer and ResetPosition clear the flag for the
        // next one.
        facingCamera = true;
        ResetRotation();
    }

    if (isReturning && glm::distance(initialPos, transform.Position()) <= ARRIVED) {
        ResetRotation();
        isReturning = false;
    }
}

void Character::SelectAnswer(int value) {
    SelectedAnswer = value;
    // Without a controller the answer is still recorded, but the contestant keeps its old target.
    facingCamera = false;
    if (GameControllerBase* controller = GameControllerBase::Current()) {
        targetPos = controller->GetAnswerPosition(value);
    }
}

void Character::ChangeTargetPos() {
    // Four units down along its own up axis, which the walk covers in about 1.3 seconds at 3 units
    // a second.
    targetPos = GetTransform().Position() - 4.0f * GetTransform().Up();
}

void Character::ResetPosition() {
    SetTrigger("Idle");
    // With no answer chosen, OnUpdate skips the turn on an answer's spot; isReturning makes it
    // turn at the start spot instead.
    SelectedAnswer = -1;
    targetPos = initialPos;
    isReturning = true;
    facingCamera = false;
}

void Character::ResetRotation() {
    engine::TweenManager::Current()
        .Rotate(GetTransform(), glm::vec3(0.0f, initialRotationY, 0.0f), 0.4f)
        .SetEase(engine::Ease::OutBack);
}

void Character::React(std::shared_ptr<const engine::Sprite> reactSprite, float delay) {
    if (!reactSr) {
        return;
    }
    engine::GameObject* bubble = reactSr->Owner().Parent();
    if (bubble == nullptr) {
        return;
    }
    auto& tweens = engine::TweenManager::Current();
    // A reaction still showing would otherwise go on scaling the bubble against the new one. With
    // a delay of 1 the bubble grows from 1.0 to 1.5 seconds and shrinks from 3.0 to 3.5.
    tweens.KillAll(&bubble->GetTransform());
    reactSr->SetSprite(std::const_pointer_cast<engine::Sprite>(reactSprite)); // drawn, never changed
    bubble->GetTransform().SetLocalScale(glm::vec3(0.0f));
    tweens.Scale(bubble->GetTransform(), BUBBLE_SCALE, 0.5f).SetDelay(delay).SetEase(engine::Ease::OutBack);
    tweens.Scale(bubble->GetTransform(), 0.0f, 0.5f).SetDelay(delay + 2.0f).SetEase(engine::Ease::InBack);
}

void Character::Eliminate() {
    eliminated = true;
    SetTrigger("Fall");
    HideName();
    // The drop begins first, so by the splash at 0.4 seconds the contestant has sunk for about
    // 0.15 seconds, some 0.45 units.
    Schedule(0.25f, [this] { ChangeTargetPos(); });
    Schedule(0.4f, [this] { ShowSplash(); });
}

void Character::ShowSplash() {
    MatchSound::Play("Splash", 1.0f);
    GameControllerBase* controller = GameControllerBase::Current();
    if (controller == nullptr || controller->splashParticle.IsEmpty()) {
        return;
    }
    const glm::vec3 at = GetTransform().Position() - GetTransform().Up() + glm::vec3(0.0f, 0.0f, 0.5f);
    controller->splashParticle.Spawn(at, engine::Transform::FromEuler(glm::vec3(-90.0f, 0.0f, 0.0f)));
}

void Character::StartSmash() {
    eliminated = true;
    HideName();
    engine::Transform& transform = GetTransform();
    // The squash runs from 1.65 to 2.05 seconds, with Smash halfway at 1.85. Height alone would
    // leave a flat shape of full width, so the end sets all axes to zero.
    engine::TweenManager::Current().ScaleY(transform, 0.0f, 0.4f).SetDelay(1.65f).OnComplete([&transform] {
        transform.SetLocalScale(glm::vec3(0.0f));
    });
    Schedule(1.85f, [this] { Smash(); });
}

void Character::Smash() {
    if (!smashParticle.IsEmpty()) {
        smashParticle.Spawn(GetTransform().Position());
    }
}

void Character::Capture(const glm::vec3& capturePos) {
    eliminated = true;
    // Counted from the call, the rise runs from 2.0 to 3.5 seconds, the fall animation starts at
    // 2.2 and the shrinking runs from 2.45 to 3.7.
    Schedule(2.2f, [this] { FallAnimation(); });
    HideName();
    engine::Transform& transform = GetTransform();
    auto& tweens = engine::TweenManager::Current();
    // Up into the beam, half a unit above the saucer's hover point. The walk keeps running; aiming it at
    // where the rise has got to keeps it from pulling the other way.
    const glm::vec3 end = capturePos + glm::vec3(0.0f, CAPTURE_RISE, 0.0f);
    tweens.Move(transform, end, 1.5f)
        .SetDelay(2.0f)
        .SetEase(engine::Ease::InOutExpo)
        .OnUpdate([this, &transform] { targetPos = transform.Position(); })
        .OnComplete([this, end] { targetPos = end; });
    transform.SetLocalScale(glm::vec3(1.0f));
    tweens.Scale(transform, 0.0f, 1.25f).SetDelay(2.45f);
}

void Character::FallAnimation() {
    SetTrigger("Fall");
}

void Character::SetName(const std::string& name) {
    if (nameLabel) {
        nameLabel->SetText(name);
    }
}

void Character::HideName() {
    if (nameLabel) {
        nameLabel->SetText("");
    }
}

void Character::Cheer() {
    SetTrigger("Cheer");
}

void Character::SetSkin(game::CharacterSkin& skin) {
    skin.Owner().SetParent(&Owner(), false);
    skin.GetTransform().SetLocalPosition(glm::vec3(0.0f, SKIN_HEIGHT, 0.0f));
    // Taken from the skin as it is now, so CharacterSkin::Attach has to have found the animator
    // before; until then SetTrigger does nothing.
    animator = skin.animator;
    characterSkin = &skin;
}

void Character::SetTrigger(const char* name) {
    if (animator) {
        animator->SetTrigger(name);
    }
}

} // namespace game
