// Scene-wide drawing settings of one world: linear fog (on/off, colour, start and end distance from the
// camera) and the ambient light that lifts the unlit side of toon-shaded models. A theme sets them when a
// match starts.
#pragma once

#include "engine/core/WorldService.h"

#include <glm/glm.hpp>

namespace engine {

class RenderSettings final : public WorldService {
public:
    // The current world's settings.
    static RenderSettings& Current();

    bool FogEnabled() const { return fogEnabled; }
    void SetFogEnabled(bool value) { fogEnabled = value; }
    glm::vec4 FogColor() const { return fogColor; }
    void SetFogColor(const glm::vec4& value) { fogColor = value; }
    float FogStart() const { return fogStart; }
    void SetFogStart(float value) { fogStart = value; }
    float FogEnd() const { return fogEnd; }
    void SetFogEnd(float value) { fogEnd = value; }
    glm::vec4 AmbientColor() const { return ambient; }
    void SetAmbientColor(const glm::vec4& value) { ambient = value; }

private:
    bool fogEnabled = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 10.0f;
    float fogEnd = 60.0f;
    glm::vec4 ambient{0.66f, 0.66f, 0.7f, 1.0f};
};

} // namespace engine
