#include "engine/render/BuiltinShaders.h"

#include "engine/render/Shader.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Meshes: position, normal, UV, colour and the skin, in world space for the fragment stage. Only what the
// variant's fragment stage reads is handed on (no UV without a picture, no glow for a mesh without any),
// packed four floats at a time: the software driver sets up each four of every triangle on the main thread.
// So the normal carries the eye offset's x, the offset's y and z share their four with the UV.
constexpr const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
layout(location = 7) in vec4 aEmission;
out vec4 vNormalEyeX;
out vec4 vEyeYZUv;
out vec4 vColor;
#ifdef EMISSIVE
out vec3 vEmission;
#endif
void main() {
#ifdef SKINNED
    mat4 model = SkinMatrix(aJoints, aWeights);
    mat3 normalMatrix = mat3(model);
    vColor = aColor * JointTint(aJoints, aWeights);
#else
    mat4 model = uModel;
    mat3 normalMatrix = uNormalMatrix;
    vColor = aColor;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 eye = EyeOffset(world);
    vNormalEyeX = vec4(normalMatrix * aNormal, eye.x);
#ifdef UNTEXTURED
    vEyeYZUv = vec4(eye.yz, 0.0, 0.0);
#else
    vEyeYZUv = vec4(eye.yz, aUv);
#endif
#ifdef EMISSIVE
    vEmission = aEmission.rgb;
#endif
    gl_Position = uViewProj * world;
}
)";

// Cartoon light: three flat bands (shade, half, full) of the directional light over the ambient light.
constexpr const char* TOON_FRAGMENT = R"(
uniform vec4 _Color;
uniform vec4 _Emission;
uniform sampler2D _MainTex;
in vec4 vNormalEyeX;
in vec4 vEyeYZUv;
in vec4 vColor;
#ifdef EMISSIVE
in vec3 vEmission;
#endif
out vec4 oColor;
void main() {
    vec4 base = _Color * MAIN_TEXTURE(vEyeYZUv.zw) * vColor;
    vec3 n = normalize(vNormalEyeX.xyz);
    float facing = dot(n, -uLightDir);
    float band = smoothstep(-0.03, 0.03, facing) * 0.5 + smoothstep(0.42, 0.48, facing) * 0.5;
    vec3 lit = base.rgb * (uAmbient + uLightColor * band) + _Emission.rgb;
#ifdef EMISSIVE
    lit += vEmission;
#endif
    oColor = vec4(ApplyFog(lit, length(vec3(vNormalEyeX.w, vEyeYZUv.xy))), base.a);
}
)";

// The inverted hull: back faces pushed out along the smoothed normal by a fixed number of pixels on screen,
// times the outline normal's length (a merged mesh's parts keep their own widths; 0: no line there: the back
// faces stay on the surface, hidden behind the part's own front). The push's direction on screen is
// normalised, so the normal itself need not be (a longer one points the same way).
constexpr const char* OUTLINE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
layout(location = 6) in vec3 aOutlineNormal;
uniform float _OtlWidth;
out vec3 vEye;
void main() {
#ifdef SKINNED
    mat4 model = SkinMatrix(aJoints, aWeights);
    mat3 normalMatrix = mat3(model);
#else
    mat4 model = uModel;
    mat3 normalMatrix = uNormalMatrix;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 clip = uViewProj * world;
    vec4 clipNormal = uViewProj * vec4(normalMatrix * aOutlineNormal, 0.0);
    vec2 direction = (clipNormal.xy * clip.w - clip.xy * clipNormal.w) * uViewport.xy;
    float length2 = dot(direction, direction);
    if (length2 > 1e-12 && clip.w > 0.0) { // behind the eye a push would flip across the screen
        float pixels = _OtlWidth * length(aOutlineNormal) * uOutlineScale;
        clip.xy += direction * inversesqrt(length2) * pixels * 2.0 * uViewport.zw * clip.w;
    }
    vEye = EyeOffset(world);
    gl_Position = clip;
}
)";

constexpr const char* OUTLINE_FRAGMENT = R"(
uniform vec4 _OtlColor;
in vec3 vEye;
out vec4 oColor;
void main() {
    oColor = vec4(ApplyFog(_OtlColor.rgb, length(vEye)), 1.0);
}
)";

constexpr const char* UNLIT_FRAGMENT = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec4 vNormalEyeX;
in vec4 vEyeYZUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    vec4 base = _Color * MAIN_TEXTURE(vEyeYZUv.zw) * vColor;
    oColor = vec4(ApplyFog(base.rgb, length(vec3(vNormalEyeX.w, vEyeYZUv.xy))), base.a);
}
)";

// Streamed geometry (sprites, particles, trails): positions are already in the world.
constexpr const char* STREAM_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
out vec3 vEye;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vEye = EyeOffset(world);
    gl_Position = uViewProj * world;
}
)";

constexpr const char* SPRITE_FRAGMENT = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec2 vUv;
in vec4 vColor;
in vec3 vEye;
out vec4 oColor;
void main() {
    vec4 base = texture(_MainTex, vUv) * vColor * _Color;
    oColor = vec4(ApplyFog(base.rgb, length(vEye)), base.a);
}
)";

// A soft round shadow: dark in the middle, fading to nothing at the quad's inscribed circle.
constexpr const char* BLOB_SHADOW_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vEye;
out vec4 oColor;
void main() {
    vec2 d = vUv * 2.0 - 1.0;
    float alpha = vColor.a * (1.0 - smoothstep(0.15, 1.0, dot(d, d)));
    oColor = vec4(vColor.rgb, alpha * FogFactor(length(vEye)));
}
)";

// Added light fades out in fog rather than turning the fog colour.
constexpr const char* ADDITIVE_FRAGMENT = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec2 vUv;
in vec4 vColor;
in vec3 vEye;
out vec4 oColor;
void main() {
    vec4 base = texture(_MainTex, vUv) * vColor * _Color;
    oColor = vec4(base.rgb * base.a * FogFactor(length(vEye)), 0.0);
}
)";

MaterialProperties CommonDefaults() {
    MaterialProperties defaults;
    defaults.SetColor(ShaderProperty::Color(), glm::vec4(1.0f));
    defaults.SetTexture(ShaderProperty::MainTex(), Texture::White());
    return defaults;
}

ShaderPass Pass(std::string name, const char* vertex, const char* fragment, BlendMode blend, CullMode cull,
                bool depthWrite) {
    ShaderPass pass;
    pass.name = std::move(name);
    pass.vertexSource = vertex;
    pass.fragmentSource = fragment;
    pass.blend = blend;
    pass.cull = cull;
    pass.depthWrite = depthWrite;
    return pass;
}

} // namespace

std::vector<std::shared_ptr<Shader>> BuiltinShaders::Make() {
    std::vector<std::shared_ptr<Shader>> made;

    MaterialProperties toonDefaults = CommonDefaults();
    toonDefaults.SetFloat(ShaderProperty::OutlineWidth(), 0.0f);
    toonDefaults.SetColor(ShaderProperty::OutlineColor(), glm::vec4(0.09f, 0.07f, 0.12f, 1.0f));
    toonDefaults.SetColor(ShaderProperty::Emission(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    ShaderPass outline =
        Pass("Outline", OUTLINE_VERTEX, OUTLINE_FRAGMENT, BlendMode::Opaque, CullMode::Front, true);
    outline.outline = true;
    made.push_back(std::make_shared<Shader>(
        "Toon",
        std::vector<ShaderPass>{
            Pass("Forward", MESH_VERTEX, TOON_FRAGMENT, BlendMode::Opaque, CullMode::Back, true), outline},
        RenderQueue::GEOMETRY, toonDefaults));

    made.push_back(
        std::make_shared<Shader>("Toon/Transparent",
                                 std::vector<ShaderPass>{Pass("Forward", MESH_VERTEX, TOON_FRAGMENT,
                                                              BlendMode::Alpha, CullMode::Back, false)},
                                 RenderQueue::TRANSPARENT, toonDefaults));

    made.push_back(
        std::make_shared<Shader>("Unlit",
                                 std::vector<ShaderPass>{Pass("Forward", MESH_VERTEX, UNLIT_FRAGMENT,
                                                              BlendMode::Opaque, CullMode::Back, true)},
                                 RenderQueue::GEOMETRY, CommonDefaults()));
    made.push_back(
        std::make_shared<Shader>("Unlit/Transparent",
                                 std::vector<ShaderPass>{Pass("Forward", MESH_VERTEX, UNLIT_FRAGMENT,
                                                              BlendMode::Alpha, CullMode::Back, false)},
                                 RenderQueue::TRANSPARENT, CommonDefaults()));
    made.push_back(
        std::make_shared<Shader>("Sprite",
                                 std::vector<ShaderPass>{Pass("Forward", STREAM_VERTEX, SPRITE_FRAGMENT,
                                                              BlendMode::Alpha, CullMode::Off, false)},
                                 RenderQueue::TRANSPARENT, CommonDefaults()));
    made.push_back(
        std::make_shared<Shader>("Particles/Additive",
                                 std::vector<ShaderPass>{Pass("Forward", STREAM_VERTEX, ADDITIVE_FRAGMENT,
                                                              BlendMode::Additive, CullMode::Off, false)},
                                 RenderQueue::TRANSPARENT, CommonDefaults()));
    made.push_back(
        std::make_shared<Shader>("Particles/Alpha",
                                 std::vector<ShaderPass>{Pass("Forward", STREAM_VERTEX, SPRITE_FRAGMENT,
                                                              BlendMode::Alpha, CullMode::Off, false)},
                                 RenderQueue::TRANSPARENT, CommonDefaults()));
    made.push_back(
        std::make_shared<Shader>("BlobShadow",
                                 std::vector<ShaderPass>{Pass("Forward", STREAM_VERTEX, BLOB_SHADOW_FRAGMENT,
                                                              BlendMode::Alpha, CullMode::Off, false)},
                                 RenderQueue::ALPHA_TEST + 50, CommonDefaults()));
    return made;
}

} // namespace engine
