/*
 * Converts between world space and the frame's pixels, and keeps each camera listed in the world's
 * registry from construction to destruction. Both directions go through ViewProjectionMatrix:
 * world points are projected and divided by w, while screen points are taken back through its
 * inverse as a ray, which ScreenToWorldPoint then follows to the wanted depth. Matrices are
 * rebuilt on every call, so they follow the transform and frame size without any update step.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// The registry pointer is kept so that the destructor leaves the same registry, whichever world is
// current by then.
Camera::Camera() : registry(&World::Current().Service<RenderRegistry>()) {
    registry->Add(this);
}

Camera::~Camera() {
    registry->Remove(this);
}

Camera* Camera::Main() {
    if (!World::HasCurrent()) {
        return nullptr;
    }
    Camera* first = nullptr;
    for (Camera* camera : World::Current().Service<RenderRegistry>().Cameras()) {
        if (!camera->IsActiveAndEnabled() || camera->IsDestroying()) {
            continue;
        }
        if (camera->isMain) {
            return camera;
        }
        // Remembered only as a fallback; the search goes on, since a later camera may be marked
        // main.
        if (first == nullptr) {
            first = camera;
        }
    }
    return first;
}

void Camera::SetFieldOfView(float degrees) {
    fieldOfView = std::clamp(degrees, 0.01f, 179.0f);
}

float Camera::Aspect() const {
    if (aspect > 0.0f) {
        return aspect;
    }
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1));
}

int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The object's scale is left out, so scaling it does not distort the view.
    glm::mat4 world =
        glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    // The world is left-handed (the camera looks along +Z); GL's clip space wants the camera looking along
    // -Z.
    glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // The flip comes after the inverse: a point 5 in front has z = 5 in camera space and -5 after
    // it.
    return flip * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    const Transform& transform = GetTransform();
    float distance = glm::dot(world - transform.Position(), transform.Forward());
    // A point level with the camera's plane has no projection; the centre of the frame stands in
    // for it, avoiding a division by zero.
    if (std::abs(clip.w) < 1e-9f) {
        return glm::vec3(0.5f, 0.5f, distance);
    }
    // Behind the camera w is negative, which mirrors x and y, so callers must check the sign of z
    // before using them.
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return glm::vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 viewport = WorldToViewportPoint(world);
    return glm::vec3(viewport.x * static_cast<float>(PixelWidth()),
                     viewport.y * static_cast<float>(PixelHeight()), viewport.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec2 ndc(screen.x / static_cast<float>(std::max(PixelWidth(), 1)) * 2.0f - 1.0f,
                  screen.y / static_cast<float>(std::max(PixelHeight(), 1)) * 2.0f - 1.0f);
    glm::mat4 inverse = glm::inverse(ViewProjectionMatrix());
    // Clip z of -1 is the near plane and 1 the far plane; both results need dividing by their own
    // w.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 origin = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 end = glm::vec3(farPoint) / farPoint.w;
    return Ray{origin, glm::normalize(end - origin)};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Ray ray = ScreenPointToRay(glm::vec2(screen));
    const Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    glm::vec3 forward = transform.Forward();
    float along = glm::dot(ray.direction, forward);
    if (std::abs(along) < 1e-6f) {
        return ray.origin;
    }
    // The ray starts on the near plane; find where it is `screen.z` in front of the camera.
    float startDepth = glm::dot(ray.origin - position, forward);
    // Depth is measured along forward, not along the ray, so slanted rays go further: from depth
    // 0.3 to 10 takes 9.7 units straight ahead, but 19.4 where along is 0.5.
    return ray.GetPoint((screen.z - startDepth) / along);
}

} // namespace engine
