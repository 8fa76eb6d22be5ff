/*
 * Walks the map character in a straight line: Move records both ends, and OnUpdate interpolates
 * between them until the time is up, then snaps to the end and zeroes the target, which doubles as
 * the sign that no walk is under way.
 */
#include "game/meta/MapCharacter.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace game {

bool MapCharacter::Walking() const {
    // The target includes the character's height, so a country at x and z zero still counts as a
    // walk while that height is not zero.
    return glm::dot(target, target) >= 1e-10f;
}

void MapCharacter::OnStart() {
    if (trail) {
        trail->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.35f, 0.0f));
    }
}

engine::Tween MapCharacter::Move(const glm::vec3& to) {
    if (animator) {
        animator->SetBool("Running", true);
    }
    engine::Transform& self = GetTransform();
    startPos = self.Position();
    target = glm::vec3(to.x, startPos.y, to.z);
    if (trail) {
        trail->SetEmitting(true);
    }
    self.LookAt(target);
    return engine::TweenManager::Current().Timer(WALK_SECONDS).SetRealTime().OnComplete([] {});
}

void MapCharacter::OnUpdate() {
    if (!Walking()) {
        return;
    }
    lerpTime += engine::Time::DeltaTime();
    if (lerpTime > WALK_SECONDS) {
        GetTransform().SetPosition(target);
        target = glm::vec3(0.0f);
        if (animator) {
            animator->SetBool("Running", false);
        }
        return;
    }
    // The 0.5 is one over WALK_SECONDS and must change with it: 0.5 s gives a quarter of the way.
    float t = std::clamp(lerpTime * 0.5f, 0.0f, 1.0f);
    GetTransform().SetPosition(startPos + (target - startPos) * t);
}

} // namespace game
