// A linked GL program for one shader pass and variant, with its uniforms looked up once at link time: the
// renderer's per-frame uniforms by fixed slot, material properties (uniforms whose names start with '_') by
// ShaderProperty id, and samplers with a texture unit each. Owned by a renderer's ProgramCache (or by the UI
// renderer), which goes while its context is current.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GpuResourceStore;
class Texture;
class MaterialProperties;
class ProgramBinaryStore;

class ShaderProgram {
public:
    // Per-frame and per-draw uniforms the renderer sets, when the program uses them.
    enum Builtin {
        VIEW_PROJ,
        VIEW,
        MODEL,
        NORMAL_MATRIX,
        VIEWPORT,
        OUTLINE_SCALE,
        JOINTS,
        JOINT_TINTS,
        LIGHT_DIR,
        LIGHT_COLOR,
        AMBIENT,
        FOG_COLOR,
        FOG_PARAMS,
        CAMERA_POS,
        TIME,
        BUILTIN_COUNT
    };
    static constexpr int MAX_JOINTS = 56; // three vec4 rows and a tint each

    // Compiles and links; null and `error` set when the driver refuses (the log holds the driver's words).
    // With a `store`, a binary kept from an earlier run is used when it still fits, and a fresh build is
    // kept.
    static std::unique_ptr<ShaderProgram> Build(const std::string& name, const std::string& vertexSource,
                                                const std::string& fragmentSource, const std::string& defines,
                                                std::string& error, ProgramBinaryStore* store = nullptr);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned GlName() const { return program; }
    const std::string& Name() const { return name; }
    void Use() const;
    bool Has(Builtin slot) const { return builtins[slot] >= 0; }

    void Set(Builtin slot, float value) const;
    void Set(Builtin slot, const glm::vec3& value) const;
    void Set(Builtin slot, const glm::vec4& value) const;
    void Set(Builtin slot, const glm::mat3& value) const;
    void Set(Builtin slot, const glm::mat4& value) const;
    void SetJoints(const glm::vec4* rows, int jointCount) const;
    // The colour each joint multiplies into its vertices (white: the mesh as it is).
    void SetJointTints(const glm::vec4* tints, int jointCount) const;

    // Sets every material property the program reads: from `overrides` first, then `material`, then
    // `defaults`, else zero (white for textures). Binds textures to their units (their copies in `gpu`).
    void ApplyProperties(GpuResourceStore& gpu, const MaterialProperties* overrides,
                         const MaterialProperties& material, const MaterialProperties& defaults) const;
    // The float a property resolves to in the same order (the renderer asks for "_OtlWidth").
    static float ResolveFloat(int id, const MaterialProperties* overrides, const MaterialProperties& material,
                              const MaterialProperties& defaults, float fallback);
    // The texture a property resolves to in the same order (null when no layer has one: white is drawn).
    static const Texture* ResolveTexture(int id, const MaterialProperties* overrides,
                                         const MaterialProperties& material,
                                         const MaterialProperties& defaults);

    // Frame-stamp of the last per-camera uniform upload, so the renderer sets them once per program and
    // camera.
    unsigned long long cameraStamp = 0;

private:
    ShaderProgram() = default;
    struct PropertyUniform {
        int id;
        int location;
        unsigned type; // GL type
        int unit;      // samplers only
    };

    std::string name;
    unsigned program = 0;
    int builtins[BUILTIN_COUNT] = {};
    std::vector<PropertyUniform> properties;
};

} // namespace engine
