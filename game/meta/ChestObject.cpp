/*
 * Opens the chest by starting its fades and the lid's turn together, then keeps the rays rotating.
 * Open sets the opened flag, and OnUpdate does nothing until it is set.
 */
#include "game/meta/ChestObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace game {

namespace {

engine::Tween FadeTo(engine::SpriteRenderer& sprite, float alpha, float duration) {
    // The tween's callbacks hold a handle instead of the reference, so a sprite destroyed during
    // the fade is skipped.
    engine::Handle<engine::SpriteRenderer> at(&sprite);
    return engine::TweenManager::Current().Alpha(
        engine::TweenTarget::Of(sprite), [at] { return at ? at->Color() : glm::vec4(0.0f); },
        [at](const glm::vec4& color) {
            if (at) {
                at->SetColor(color);
            }
        },
        alpha, duration);
}

} // namespace

void ChestObject::Open() {
    opened = true;
    for (auto& glow : glowSprites) {
        if (glow) {
            FadeTo(*glow, 1.0f, 1.0f);
        }
    }
    for (size_t i = 0; i < pinwheelSprites.size(); ++i) {
        if (pinwheelSprites[i]) {
            // The first ray sprite rises to a quarter of full opacity, the others to a faint 0.05.
            FadeTo(*pinwheelSprites[i], i == 0 ? 0.25f : 0.05f, 2.0f);
        }
    }
    if (upTfm) {
        engine::TweenManager::Current().RotateLocal(upTfm->GetTransform(), glm::vec3(OPEN_ANGLE, 0.0f, 0.0f),
                                                    1.0f);
    }
}

void ChestObject::OnUpdate() {
    if (!opened) {
        return;
    }
    float step = pinwheelSpeed * engine::Time::DeltaTime();
    for (size_t i = 0; i < pinwheelSprites.size(); ++i) {
        if (pinwheelSprites[i]) {
            engine::Transform& t = pinwheelSprites[i]->GetTransform();
            // Neighbouring rays turn opposite ways. At 20 degrees per second and a frame of 1/60
            // s, each step is a third of a degree.
            float direction = i % 2 == 0 ? 1.0f : -1.0f;
            t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0.0f, 0.0f, direction * step));
        }
    }
}

} // namespace game
