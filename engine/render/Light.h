// The directional light (the sun of the scene): it shines along its object's forward axis. The renderer uses
// the first active one; without any, a soft light from above and behind the camera keeps things readable.
// The ambient light is a scene setting (RenderSettings).
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class RenderRegistry;

class Light final : public Component {
public:
    Light();
    ~Light() override;

    glm::vec4 Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    // The direction the light travels, in the world.
    glm::vec3 Direction() const;

    // The light the renderer uses in the current world (null when none is active).
    static Light* Active();

private:
    RenderRegistry* registry;
    glm::vec4 color{1.0f};
    float intensity = 0.4f;
};

} // namespace engine
