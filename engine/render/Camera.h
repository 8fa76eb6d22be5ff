// A camera component: draws the world as seen from its object, looking along the object's forward axis (+Z)
// with +Y up, onto the whole frame. Cameras draw in ascending Depth; the first clears to its background
// colour.
//
// Screen points are pixels of the frame with the origin at the bottom-left corner (the pointer's space); the
// z of WorldToScreenPoint is the distance in front of the camera in world units (negative: behind it). The
// aspect follows the frame (width / height) unless set; the field of view is vertical, in degrees.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

#include <glm/glm.hpp>

namespace engine {

class RenderRegistry;

enum class CameraClear { SolidColor, DepthOnly, Nothing };

class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    // The main camera of the world: the first active one marked main, else the first active camera.
    static Camera* Main();

    bool IsMain() const { return isMain; }
    void SetMain(bool value) { isMain = value; }

    glm::vec4 BackgroundColor() const { return background; }
    void SetBackgroundColor(const glm::vec4& value) { background = value; }
    CameraClear ClearFlags() const { return clear; }
    void SetClearFlags(CameraClear value) { clear = value; }

    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClip() const { return nearClip; }
    void SetNearClip(float value) { nearClip = value; }
    float FarClip() const { return farClip; }
    void SetFarClip(float value) { farClip = value; }
    float Aspect() const;
    void SetAspect(float value) { aspect = value; }
    void ResetAspect() { aspect = 0.0f; }
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }
    unsigned CullingMask() const { return cullingMask; }
    void SetCullingMask(unsigned value) { cullingMask = value; }

    int PixelWidth() const;
    int PixelHeight() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // 0..1 across the frame, origin bottom-left; z as for WorldToScreenPoint.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The point at screen (x, y) that lies `screen.z` in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the screen point, into the world.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

private:
    RenderRegistry* registry;
    bool isMain = false;
    glm::vec4 background{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clear = CameraClear::SolidColor;
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float aspect = 0.0f; // 0: follow the frame
    float depth = 0.0f;
    unsigned cullingMask = 0xffffffffu;
};

} // namespace engine
