/*
 * Builds a small set of camera, sun and shadow, then arranges it for one subject at a time. Build
 * must run first, because the other calls reach those objects through the handles it fills. For a
 * character, Frame fits the shadow under the vertices and adds points from the shadow's edge to
 * them; IconFraming then places the camera round the whole set. The sun's rotation is built on the
 * camera's, so the light keeps its side. SetBackground changes only the colour behind the shot, so
 * the same framing can be rendered over black and over white.
 */
#include "tools/icons/IconStage.h"

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tools/icons/IconFraming.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace icons {
namespace {

// A soft dark disc, strongest in the middle, faded out by the rim.
std::shared_ptr<engine::Sprite> ShadowSprite() {
    // The pixels are white and only their alpha varies, which leaves the tint to SetColor in
    // Build. The disc is opaque up to 0.35 of its radius; at 0.675, halfway through the fade,
    // alpha is 0.5 and is stored as 128. Clamping d to 1 keeps the corners clear.
    constexpr int SIZE = 128;
    std::vector<uint8_t> pixels(SIZE * SIZE * 4, 255);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / SIZE * 2.0f - 1.0f;
            float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            float alpha = 1.0f - glm::smoothstep(0.35f, 1.0f, d);
            pixels[static_cast<size_t>(y * SIZE + x) * 4 + 3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
        }
    }
    auto texture = engine::Texture::FromPixels(SIZE, SIZE, std::move(pixels), true);
    texture->SetName("IconShadow");
    return engine::Sprite::FromTexture(texture, SIZE / 2.0f); // 2 units across before scaling
}

// The shadow's size from the subject's footprint: about as wide as the body at its widest near the ground.
void FitShadow(engine::GameObject& shadow, std::span<const glm::vec3> points, std::vector<glm::vec3>& rim) {
    glm::vec2 low(1e9f), high(-1e9f);
    float bottom = 1e9f;
    for (const glm::vec3& p : points) {
        bottom = std::min(bottom, p.y);
    }
    // This needs a second pass, since the lowest vertex must be known first. Only vertices less
    // than 0.45 above it count, so a wide head does not widen the shadow.
    for (const glm::vec3& p : points) {
        if (p.y < bottom + 0.45f) {
            low = glm::min(low, glm::vec2(p.x, p.z));
            high = glm::max(high, glm::vec2(p.x, p.z));
        }
    }
    glm::vec2 center = (low + high) * 0.5f;
    // Half the extent plus 5 percent, but at least 0.12: feet from x = -0.2 to 0.3 give a centre
    // of 0.05 and a radius of 0.2625.
    glm::vec2 radius = glm::max((high - low) * 0.5f * 1.05f, glm::vec2(0.12f));
    shadow.GetTransform().SetPosition(glm::vec3(center.x, bottom + 0.002f, center.y));
    // The disc is turned 90 degrees about X, so its local Y lies along world Z and takes the Z
    // radius.
    shadow.GetTransform().SetLocalScale(glm::vec3(radius.x, radius.y, 1.0f));
    // Where the shadow is still visible, so the framing keeps it in the picture.
    for (int i = 0; i < 16; ++i) {
        // At 0.8 of the radius the disc's own alpha is about 0.23; the fainter part outside may
        // reach into the margin.
        float a = static_cast<float>(i) / 16.0f * 6.2832f;
        rim.push_back(glm::vec3(center.x + std::cos(a) * radius.x * 0.8f, bottom,
                                center.y + std::sin(a) * radius.y * 0.8f));
    }
}

} // namespace

glm::quat IconStage::ViewRotation(IconKind kind) {
    float pitch = kind == IconKind::Character ? CHARACTER_PITCH : HAT_PITCH;
    // The subjects face +Z; the camera looks back at them along -Z, swung round by YAW.
    return engine::Transform::FromEuler(glm::vec3(pitch, 180.0f + YAW, 0.0f));
}

void IconStage::Build() {
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.SetFogEnabled(false);
    settings.SetAmbientColor(AMBIENT);

    engine::GameObject& cameraObject = engine::GameObject::Create("Icon Camera");
    auto& lens = cameraObject.AddComponent<engine::Camera>();
    lens.SetMain(true);
    lens.SetFieldOfView(FIELD_OF_VIEW);
    lens.SetAspect(1.0f);
    camera = &lens;

    engine::GameObject& sunObject = engine::GameObject::Create("Icon Sun");
    auto& light = sunObject.AddComponent<engine::Light>();
    light.SetColor(SUN_COLOR);
    light.SetIntensity(SUN_INTENSITY);
    sun = &sunObject;

    engine::GameObject& shadowObject = engine::GameObject::Create("Icon Shadow");
    shadowObject.GetTransform().SetEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f)); // flat on the ground
    auto& disc = shadowObject.AddComponent<engine::SpriteRenderer>();
    disc.SetSprite(ShadowSprite());
    disc.SetColor(SHADOW_COLOR);
    shadow = &shadowObject;
}

bool IconStage::Frame(std::span<const glm::vec3> points, IconKind kind, float outlineShare) {
    engine::Camera* lens = camera.Get();
    engine::GameObject* shadowObject = shadow.Get();
    if (lens == nullptr || shadowObject == nullptr || sun.Get() == nullptr) {
        return false;
    }
    std::vector<glm::vec3> framed(points.begin(), points.end());
    bool grounded = kind == IconKind::Character;
    shadowObject->SetActive(grounded);
    if (grounded) {
        FitShadow(*shadowObject, points, framed);
    }
    glm::quat rotation = ViewRotation(kind);
    float margin = (grounded ? CHARACTER_MARGIN : HAT_MARGIN) + outlineShare;
    auto shot = IconFraming::Fit(framed, rotation, FIELD_OF_VIEW, lens->Aspect(), margin);
    // A failed fit leaves the camera where it was, though the shadow has already been changed.
    if (!shot) {
        return false;
    }
    engine::Transform& view = lens->GetTransform();
    view.SetPosition(shot->position);
    view.SetRotation(rotation);
    lens->SetNearClip(shot->nearClip);
    lens->SetFarClip(shot->farClip);
    // From the camera's upper left, a little from in front of the subject.
    sun.Get()->GetTransform().SetRotation(rotation *
                                          engine::Transform::FromEuler(glm::vec3(38.0f, 32.0f, 0.0f)));
    return true;
}

void IconStage::SetBackground(const glm::vec4& color) {
    if (engine::Camera* lens = camera.Get()) {
        lens->SetBackgroundColor(color);
    }
}

} // namespace icons
