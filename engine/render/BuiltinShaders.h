// The engine's own shaders (see Shader.h for the list), made once when the shader registry first opens.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Shader;

class BuiltinShaders {
public:
    static std::vector<std::shared_ptr<Shader>> Make();
    // Outline thickness in pixels per unit of "_OtlWidth" on a 1920-pixel-tall frame (scaled with the frame).
    static constexpr float OUTLINE_PIXELS_PER_UNIT = 2.5f;
    static constexpr float OUTLINE_REFERENCE_HEIGHT = 1920.0f;
};

} // namespace engine
