/*
 * Turns two GLSL sources into a linked GL program and feeds it uniforms. Build puts the version
 * line, the defines and a shared prelude before each source, takes a stored binary if it can and
 * compiles otherwise. It then looks up two kinds of uniform: the engine's fixed slots, written
 * through Set, SetJoints and SetJointTints, and the material properties, whose names begin with an
 * underscore, written by ApplyProperties. Those calls write to the program in use, so Use has to
 * come first. A property is searched in the overrides, then the material, then the shader's
 * defaults.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GlContext.h"
#include "engine/render/GpuResourceStore.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/ProgramBinaryStore.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Build stores the location of name i in builtins[i], and Set indexes that array by Builtin, so
// the order here has to follow the enum. A new slot needs its name at the same position.
constexpr const char* BUILTIN_NAMES[ShaderProgram::BUILTIN_COUNT] = {
    "uViewProj",     "uView",      "uModel",         "uNormalMatrix", "uViewport",
    "uOutlineScale", "uJoints[0]", "uJointTints[0]", "uLightDir",     "uLightColor",
    "uAmbient",      "uFogColor",  "uFogParams",     "uCameraPos",    "uTime"};

// Uniforms and helpers every shader of the engine may use; unused ones cost nothing.
constexpr const char* VERTEX_PRELUDE = R"(precision highp float;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uViewport;
uniform float uOutlineScale;
uniform vec3 uCameraPos;
// Where a world point lies from the eye, in world axes: its length is the fog's distance. Handed to the
// fragment stage as it is (an offset interpolates exactly across a triangle, a distance does not: a big floor
// or sea would fog wrongly in its middle).
vec3 EyeOffset(vec4 world) {
    return world.xyz - uCameraPos;
}
#ifdef SKINNED
// 56 joints of three rows and a tint each: with the matrices above that stays within the 256 vectors every
// GLES 3 vertex stage has.
uniform vec4 uJoints[168];
uniform vec4 uJointTints[56];
// SKIN_JOINTS is how many joints move a vertex of the mesh at most (Mesh::SkinInfluences; the upload puts
// those first): each is three row fetches and a tint fetch per vertex, and the vertex stage runs on the CPU
// under a software driver. The weighted sum is of the joints' three stored rows (cheaper than whole
// matrices).
#ifndef SKIN_JOINTS
#define SKIN_JOINTS 4
#endif
#if SKIN_JOINTS == 1
// A rigid skin: every vertex follows one joint with weight 1.
mat4 SkinMatrix(vec4 joints, vec4 weights) {
    int i = int(joints.x + 0.5) * 3;
    return transpose(mat4(uJoints[i], uJoints[i + 1], uJoints[i + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}
vec4 JointTint(vec4 joints, vec4 weights) {
    return uJointTints[int(joints.x + 0.5)];
}
#elif SKIN_JOINTS == 2
mat4 SkinMatrix(vec4 joints, vec4 weights) {
    ivec2 i = ivec2(joints.xy + 0.5) * 3;
    vec4 r0 = uJoints[i.x] * weights.x + uJoints[i.y] * weights.y;
    vec4 r1 = uJoints[i.x + 1] * weights.x + uJoints[i.y + 1] * weights.y;
    vec4 r2 = uJoints[i.x + 2] * weights.x + uJoints[i.y + 2] * weights.y;
    return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, weights.x + weights.y)));
}
vec4 JointTint(vec4 joints, vec4 weights) {
    return uJointTints[int(joints.x + 0.5)] * weights.x + uJointTints[int(joints.y + 0.5)] * weights.y;
}
#else
mat4 SkinMatrix(vec4 joints, vec4 weights) {
    ivec4 i = ivec4(joints + 0.5) * 3;
    vec4 r0 = uJoints[i.x] * weights.x + uJoints[i.y] * weights.y + uJoints[i.z] * weights.z +
              uJoints[i.w] * weights.w;
    vec4 r1 = uJoints[i.x + 1] * weights.x + uJoints[i.y + 1] * weights.y + uJoints[i.z + 1] * weights.z +
              uJoints[i.w + 1] * weights.w;
    vec4 r2 = uJoints[i.x + 2] * weights.x + uJoints[i.y + 2] * weights.y + uJoints[i.z + 2] * weights.z +
              uJoints[i.w + 2] * weights.w;
    return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, dot(weights, vec4(1.0)))));
}
// The colour the skin's joints lay over their vertices (a combined mesh's parts tint on their own).
vec4 JointTint(vec4 joints, vec4 weights) {
    return uJointTints[int(joints.x + 0.5)] * weights.x + uJointTints[int(joints.y + 0.5)] * weights.y +
           uJointTints[int(joints.z + 0.5)] * weights.z + uJointTints[int(joints.w + 0.5)] * weights.w;
}
#endif
#endif
)";

// MAIN_TEXTURE(uv) samples "_MainTex", or is white in the variant drawn without a picture (no fetch per
// pixel).
constexpr const char* FRAGMENT_PRELUDE = R"(precision highp float;
#ifdef UNTEXTURED
#define MAIN_TEXTURE(uv) vec4(1.0)
#else
#define MAIN_TEXTURE(uv) texture(_MainTex, uv)
#endif
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCameraPos;
uniform float uTime;
float FogFactor(float depth) {
    if (uFogParams.z < 0.5) {
        return 1.0;
    }
    return clamp((uFogParams.y - depth) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
}
vec3 ApplyFog(vec3 color, float depth) {
    return mix(uFogColor.rgb, color, FogFactor(depth));
}
)";

// Returns a shader name the caller has to delete, or 0 with the stage and the driver's log in
// `error`; a failed shader is deleted here.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing NUL and is 0 when there is no log, so the buffer
        // gets at least one character. Appending c_str() below then leaves the NUL out of the
        // message.
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The first stage that fails ends the work, and its message is the one reported. The shader names
// are released on each way out, so the caller owns just the returned program.
GLuint CompileAndLink(const std::string& vertexText, const std::string& fragmentText, bool retrievable,
                      std::string& error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexText, error);
    if (vertex == 0) {
        return 0;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentText, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
#ifndef __EMSCRIPTEN__
    // The hint takes effect at the next link, so it has to be set before glLinkProgram. WebGL 2
    // has no program binaries, hence the Emscripten branch.
    if (retrievable) {
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
#else
    (void)retrievable;
#endif
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so this is
    // right after a failed link too.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("link: ") + log.c_str();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace

// Returns null with the reason in `error` when there is no context or a stage or the link fails.
// On success the new program is left in use, which matters to a caller that remembers what it
// bound last.
std::unique_ptr<ShaderProgram> ShaderProgram::Build(const std::string& name, const std::string& vertexSource,
                                                    const std::string& fragmentSource,
                                                    const std::string& defines, std::string& error,
                                                    ProgramBinaryStore* store) {
    if (!GlContext::Alive()) {
        error = "no GL context";
        return nullptr;
    }
    std::string head = std::string(GlContext::ShaderVersionLine()) + defines;
    // The order matters: GLSL wants the version line first, the defines must precede the prelude's
    // #ifdefs (SKINNED, SKIN_JOINTS), and the shader's own source uses what the prelude declares.
    const std::string vertexText = head + VERTEX_PRELUDE + vertexSource;
    // The prelude may name _MainTex before it is declared, because MAIN_TEXTURE is a macro and
    // expands only where the shader's source uses it.
    const std::string fragmentText = head + FRAGMENT_PRELUDE + fragmentSource;
    std::string hash;
    GLuint program = 0;
    if (store != nullptr) {
        // The hash is taken over the full texts, so the version line, the defines and the preludes
        // count as well as the shader's own source.
        hash = ProgramBinaryStore::SourceHash(vertexText, fragmentText);
        program = store->Load(name, hash);
    }
    // A 0 from the store is no error: the program is compiled from source and then saved under the
    // same name and hash.
    if (program == 0) {
        program = CompileAndLink(vertexText, fragmentText, store != nullptr, error);
        if (program == 0) {
            return nullptr;
        }
        if (store != nullptr) {
            store->Save(name, hash, program);
        }
    }

    std::unique_ptr<ShaderProgram> built(new ShaderProgram());
    built->name = name;
    // From here the object owns the GL name, and its destructor deletes it.
    built->program = program;
    for (int i = 0; i < BUILTIN_COUNT; ++i) {
        // The location is -1 for a uniform this program does not use, and the setters skip such
        // slots.
        built->builtins[i] = glGetUniformLocation(program, BUILTIN_NAMES[i]);
    }
    // glUniform1i below writes to the program in use, so this has to come before the loop.
    glUseProgram(program);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char uniformName[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(uniformName), &length, &size, &type,
                           uniformName);
        // Only names with a leading underscore are material properties; the built-in ones begin
        // with "u". The length leaves out the NUL, so a bare "_" is skipped too.
        if (length <= 1 || uniformName[0] != '_') {
            continue;
        }
        // The id is the key MaterialProperties is searched by when drawing, so no strings are
        // compared then. The unit stays -1 for anything but a sampler.
        PropertyUniform property{ShaderProperty::Id(std::string(uniformName, static_cast<size_t>(length))),
                                 glGetUniformLocation(program, uniformName), type, -1};
        if (type == GL_SAMPLER_2D) {
            // Samplers get units in the order GL lists them, the first 0, the second 1. The
            // program remembers the number, so drawing only has to bind a texture to that unit.
            property.unit = nextUnit++;
            glUniform1i(property.location, property.unit);
        }
        built->properties.push_back(property);
    }
    return built;
}

// The context that made the program has to be current here; with a zero name no GL call is made.
ShaderProgram::~ShaderProgram() {
    if (program != 0) {
        glDeleteProgram(program);
    }
}

void ShaderProgram::Use() const {
    glUseProgram(program);
}

// The overloads write to the program in use, not necessarily this one, so call Use first. The
// value's type has to match the slot's GLSL type, or GL rejects the call.
void ShaderProgram::Set(Builtin slot, float value) const {
    if (builtins[slot] >= 0) {
        glUniform1f(builtins[slot], value);
    }
}

void ShaderProgram::Set(Builtin slot, const glm::vec3& value) const {
    if (builtins[slot] >= 0) {
        glUniform3fv(builtins[slot], 1, glm::value_ptr(value));
    }
}

void ShaderProgram::Set(Builtin slot, const glm::vec4& value) const {
    if (builtins[slot] >= 0) {
        glUniform4fv(builtins[slot], 1, glm::value_ptr(value));
    }
}

// GL_FALSE means no transposing: glm stores matrices by column, as GL expects them.
void ShaderProgram::Set(Builtin slot, const glm::mat3& value) const {
    if (builtins[slot] >= 0) {
        glUniformMatrix3fv(builtins[slot], 1, GL_FALSE, glm::value_ptr(value));
    }
}

void ShaderProgram::Set(Builtin slot, const glm::mat4& value) const {
    if (builtins[slot] >= 0) {
        glUniformMatrix4fv(builtins[slot], 1, GL_FALSE, glm::value_ptr(value));
    }
}

// `rows` holds three vec4 per joint, one joint after another, so 20 joints upload 60 vectors. The
// shader adds the fourth row itself. Joints past MAX_JOINTS are left out, and a count of 0 keeps
// the earlier values.
void ShaderProgram::SetJoints(const glm::vec4* rows, int jointCount) const {
    if (builtins[JOINTS] >= 0 && jointCount > 0) {
        int count = jointCount < MAX_JOINTS ? jointCount : MAX_JOINTS;
        glUniform4fv(builtins[JOINTS], count * 3, glm::value_ptr(rows[0]));
    }
}

// One vec4 per joint, in the same joint order as SetJoints: 20 joints upload 20 tints.
void ShaderProgram::SetJointTints(const glm::vec4* tints, int jointCount) const {
    if (builtins[JOINT_TINTS] >= 0 && jointCount > 0) {
        int count = jointCount < MAX_JOINTS ? jointCount : MAX_JOINTS;
        glUniform4fv(builtins[JOINT_TINTS], count, glm::value_ptr(tints[0]));
    }
}

// The first layer that has the property wins. The pointer is tested and not the value, so a 0
// counts as set: an override of 0 over a material's 0.03 gives 0.
float ShaderProgram::ResolveFloat(int id, const MaterialProperties* overrides,
                                  const MaterialProperties& material, const MaterialProperties& defaults,
                                  float fallback) {
    if (overrides != nullptr) {
        if (const float* value = overrides->FindFloat(id)) {
            return *value;
        }
    }
    if (const float* value = material.FindFloat(id)) {
        return *value;
    }
    if (const float* value = defaults.FindFloat(id)) {
        return *value;
    }
    return fallback;
}

// The result is borrowed from the layer's shared_ptr, so it lasts only while something holds the
// texture. A layer that sets an empty pointer ends the search, and the caller gets null just as
// for an unset property.
const Texture* ShaderProgram::ResolveTexture(int id, const MaterialProperties* overrides,
                                             const MaterialProperties& material,
                                             const MaterialProperties& defaults) {
    const MaterialProperties* layers[3] = {overrides, &material, &defaults};
    for (const MaterialProperties* layer : layers) {
        if (layer != nullptr) {
            if (const std::shared_ptr<Texture>* found = layer->FindTexture(id)) {
                return found->get();
            }
        }
    }
    return nullptr;
}

// Needs this program in use. Float, vector and sampler properties are written on each call, even
// when no layer sets them, because a uniform keeps its value between draws and would otherwise
// show the previous material's.
void ShaderProgram::ApplyProperties(GpuResourceStore& gpu, const MaterialProperties* overrides,
                                    const MaterialProperties& material,
                                    const MaterialProperties& defaults) const {
    // Search order, strongest first; only the overrides may be null.
    const MaterialProperties* layers[3] = {overrides, &material, &defaults};
    for (const PropertyUniform& property : properties) {
        switch (property.type) {
        case GL_FLOAT: {
            float value = 0.0f;
            for (const MaterialProperties* layer : layers) {
                if (layer != nullptr) {
                    if (const float* found = layer->FindFloat(property.id)) {
                        value = *found;
                        break;
                    }
                }
            }
            glUniform1f(property.location, value);
            break;
        }
        // Both sizes are looked up as a colour; a vec3 uniform takes its first three parts and
        // drops the alpha. If no layer has it, the value is zero in all parts.
        case GL_FLOAT_VEC4:
        case GL_FLOAT_VEC3: {
            glm::vec4 value(0.0f);
            for (const MaterialProperties* layer : layers) {
                if (layer != nullptr) {
                    if (const glm::vec4* found = layer->FindColor(property.id)) {
                        value = *found;
                        break;
                    }
                }
            }
            if (property.type == GL_FLOAT_VEC4) {
                glUniform4fv(property.location, 1, glm::value_ptr(value));
            } else {
                glUniform3fv(property.location, 1, glm::value_ptr(value));
            }
            break;
        }
        case GL_SAMPLER_2D: {
            Texture* texture = nullptr;
            for (const MaterialProperties* layer : layers) {
                if (layer != nullptr) {
                    if (const std::shared_ptr<Texture>* found = layer->FindTexture(property.id)) {
                        texture = found->get();
                        break;
                    }
                }
            }
            // Reached when no layer has the texture or the first that does holds an empty pointer.
            // White leaves a colour multiplied by it unchanged.
            if (texture == nullptr) {
                texture = Texture::White().get();
            }
            // glBindTexture acts on the active unit, so the unit is chosen first; this is the
            // number Build gave the sampler.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(property.unit));
            glBindTexture(GL_TEXTURE_2D, gpu.TextureName(*texture));
            break;
        }
        // Uniforms of other types, such as vec2 or int, are not written here and keep the value
        // they had after linking.
        default:
            break;
        }
    }
    // Leaves unit 0 active, so later texture calls that choose no unit do not land on the last
    // sampler's.
    glActiveTexture(GL_TEXTURE0);
}

} // namespace engine
