// What a material draws with: one or more passes of GLSL source and fixed-function state, a render queue and
// default property values. A Shader is plain data, shared by every material that uses it; the renderer
// compiles its passes into programs (ProgramCache) for the live GL context.
//
// Built-in shaders, found by name:
//   "Toon"               the cartoon lit shader: banded light from the directional light plus ambient, fog,
//                        and an outline pass (inverted hull) that is "_OtlWidth" thick in "_OtlColor"
//   "Toon/Transparent"   the same light, alpha-blended, no outline (glass, water)
//   "Unlit"              "_Color" x "_MainTex", fogged, opaque
//   "Unlit/Transparent"  the same, alpha-blended
//   "Sprite"             world-space sprites: texture x vertex colour x "_Color", alpha-blended, both sides
//   "Particles/Additive" particles that add light (sparks, glows)
//   "Particles/Alpha"    particles that cover (smoke, splashes, confetti)
// Other layers (the UI) register their own with Register().
//
// GLSL sources are written once for OpenGL ES 3.0 and desktop GL 3.3 core: the program builder prepends the
// version line, a precision statement and the variant defines (SKINNED).
#pragma once

#include "engine/render/MaterialProperties.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RenderQueue {
    static constexpr int BACKGROUND = 1000;
    static constexpr int GEOMETRY = 2000;
    static constexpr int ALPHA_TEST = 2450;
    static constexpr int TRANSPARENT = 3000; // and above: drawn back to front
    static constexpr int OVERLAY = 4000;
};

enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode { Back, Front, Off };

struct ShaderPass {
    std::string name; // "Forward", "Outline" ...
    std::string vertexSource;
    std::string fragmentSource;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;
    // The outline pass is skipped when the width ("_OtlWidth") is 0 or less.
    bool outline = false;
};

class Shader {
public:
    Shader(std::string name, std::vector<ShaderPass> passes, int renderQueue,
           MaterialProperties defaults = {});

    // A registered shader by name; logs and returns "Unlit" when there is none.
    static std::shared_ptr<Shader> Find(std::string_view name);
    static bool Exists(std::string_view name);
    // Adds or replaces a shader (by its name).
    static void Register(std::shared_ptr<Shader> shader);

    const std::string& Name() const { return name; }
    const std::vector<ShaderPass>& Passes() const { return passes; }
    int RenderQueueValue() const { return renderQueue; }
    bool IsTransparent() const { return renderQueue >= RenderQueue::TRANSPARENT; }
    const MaterialProperties& Defaults() const { return defaults; }

private:
    std::string name;
    std::vector<ShaderPass> passes;
    int renderQueue;
    MaterialProperties defaults;
};

} // namespace engine
