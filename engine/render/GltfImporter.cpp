/*
 * Turns the bytes of a binary glTF file into a Model in the engine's left-handed space. Import
 * parses the bytes with tinygltf, whose file access and image decoding are replaced by the
 * callbacks here; an Importer then walks the parsed document, and its finished lists are moved
 * into the Model. Vertex, skin and animation data go through Reader, which checks an accessor
 * before converting its values. Broken mesh or skin data fails the import with a message, while an
 * undecodable picture or an unusable animation channel is left out. Nodes, materials and meshes
 * keep their glTF indices, by which the passes refer to each other's results.
 */
#include "engine/render/GltfImporter.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <optional>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshMerger.h"
#include "engine/render/Model.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// glTF is right-handed; the engine's world is left-handed with the same up and forward axes. Mirroring x
// keeps what the artist saw: a model facing +Z still faces +Z, its left hand is still on its left.
glm::vec3 ConvertPoint(const glm::vec3& v) {
    // Used for positions and normals as well as translations: (1, 2, 3) becomes (-1, 2, 3). A
    // mirror also reverses the turn of a triangle's corners, which ReadMesh makes up for by
    // swapping two indices.
    return glm::vec3(-v.x, v.y, v.z);
}
glm::quat ConvertRotation(const glm::quat& q) {
    // A mirror across x keeps the turn about x and reverses those about y and z, so a quarter turn
    // about y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707). ReadAnimations makes the same sign
    // changes on rotation keys by hand, so the two must change together.
    return glm::quat(q.w, q.x, -q.y, -q.z);
}
glm::mat4 ConvertMatrix(const glm::mat4& m) {
    // The mirror is its own inverse, so this is a change of basis: the right-hand one takes an
    // engine point back to glTF space, m acts there, and the left-hand one returns the result. A
    // translation by (5, 0, 0) comes out as (-5, 0, 0), in step with ConvertPoint.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    return mirror * m * mirror;
}

nlohmann::json ParseExtras(const std::string& text) {
    if (text.empty()) {
        return nlohmann::json();
    }
    // The false turns exceptions off: text that does not parse gives a discarded value, replaced
    // here by null, on which the callers' is_object checks simply fail.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    return parsed.is_discarded() ? nlohmann::json() : parsed;
}

// Takes the place of tinygltf's image decoder. The picture stays encoded until TextureAt hands it
// to Texture::FromEncoded, so a picture that no material's base colour uses is not decoded at all.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    image->image.assign(bytes, bytes + size);
    // Marks the stored bytes as still encoded, not as pixels.
    image->as_is = true;
    return true;
}

// Our models are self-contained binaries: a file that points at other files (buffers, pictures) does not get
// to read them from wherever it names.
bool NoFileExists(const std::string&, void*) {
    return false;
}
// tinygltf wants a path expander among its callbacks; as no path is opened here, it comes back
// unchanged.
std::string SamePath(const std::string& path, void*) {
    return path;
}
bool NoRead(std::vector<unsigned char>*, std::string* error, const std::string& name, void*) {
    // The text is appended, since tinygltf may already have written other lines to it.
    if (error != nullptr) {
        *error += "external file '" + name + "' is not read: models embed their data.\n";
    }
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// Reads accessors, glTF's typed views into a buffer, as plain arrays of floats or unsigned
// integers. It owns nothing: the document and the error text must outlive it. When a read returns
// false the reason is in `error`, and `out` may still hold the values of an earlier read, so it
// must not be used.
class Reader {
public:
    Reader(const tinygltf::Model& gltf, std::string& error) : m(gltf), error(error) {}

    // `components` values per element, as floats (normalised integers scaled to 0..1 / -1..1).
    bool Floats(int index, int components, std::vector<float>& out) {
        const uint8_t* base = nullptr;
        size_t stride = 0;
        const tinygltf::Accessor* accessor = Locate(index, components, base, stride);
        if (accessor == nullptr) {
            return false;
        }
        // The output is packed whatever the stride in the buffer: value c of element i lands at i
        // * components + c, so with 3 components the second element starts at 3. Callers reuse the
        // vector, and resize also cuts off what a longer earlier read left.
        out.resize(accessor->count * static_cast<size_t>(components));
        int type = accessor->componentType;
        for (size_t i = 0; i < accessor->count; ++i) {
            const uint8_t* element = base + i * stride;
            for (int c = 0; c < components; ++c) {
                out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] =
                    Component(element, c, type, accessor->normalized);
            }
        }
        return true;
    }

    // For joint numbers and vertex indices, which must stay exact: a float cannot hold every
    // integer above 2^24 = 16777216. Values are widened to 32 bits without scaling, and signed or
    // float data is refused.
    bool UInts(int index, int components, std::vector<uint32_t>& out) {
        const uint8_t* base = nullptr;
        size_t stride = 0;
        const tinygltf::Accessor* accessor = Locate(index, components, base, stride);
        if (accessor == nullptr) {
            return false;
        }
        out.resize(accessor->count * static_cast<size_t>(components));
        for (size_t i = 0; i < accessor->count; ++i) {
            const uint8_t* element = base + i * stride;
            for (int c = 0; c < components; ++c) {
                uint32_t value = 0;
                switch (accessor->componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    value = element[c];
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t v;
                    // Copied bytewise because the offset in the buffer need not be aligned for a
                    // wider type.
                    std::memcpy(&v, element + c * 2, 2);
                    value = v;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    std::memcpy(&value, element + c * 4, 4);
                    break;
                default:
                    error = "integer data of an unexpected type";
                    return false;
                }
                out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = value;
            }
        }
        return true;
    }

    // Lets ReadMesh compare the lengths of attributes before reading them. It gives the count the
    // accessor states, without looking at its data, and 0 for an index out of range.
    size_t Count(int index) const {
        return index >= 0 && static_cast<size_t>(index) < m.accessors.size()
                   ? m.accessors[static_cast<size_t>(index)].count
                   : 0;
    }

private:
    // Follows the chain from accessor to buffer view to buffer, checking each link before any
    // element is read. On success `base` points at the first element and `stride` is the number of
    // bytes from one element to the next; on failure neither is set. The pointer leads into the
    // document's own buffer, so it lasts as long as the document does.
    const tinygltf::Accessor* Locate(int index, int components, const uint8_t*& base, size_t& stride) {
        if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) {
            error = "an accessor index is out of range";
            return nullptr;
        }
        const tinygltf::Accessor& accessor = m.accessors[static_cast<size_t>(index)];
        // A sparse accessor lists replacements for some of its elements. Reading only the plain
        // data would give wrong values without a word, so the accessor is refused.
        if (accessor.sparse.isSparse) {
            error = "sparse accessors are not supported";
            return nullptr;
        }
        int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
        // More components than asked for are fine: the stride steps over the extra ones, so a VEC4
        // read with 3 components yields its first three.
        if (have < components) {
            error = "an accessor has " + std::to_string(have) + " components where " +
                    std::to_string(components) + " are needed";
            return nullptr;
        }
        if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= m.bufferViews.size()) {
            error = "an accessor has no data";
            return nullptr;
        }
        const tinygltf::BufferView& view = m.bufferViews[static_cast<size_t>(accessor.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m.buffers.size()) {
            error = "a buffer view has no buffer";
            return nullptr;
        }
        const tinygltf::Buffer& buffer = m.buffers[static_cast<size_t>(view.buffer)];
        // This is the view's stride if it states one, else the size of a tightly packed element.
        // Both calls answer -1 for a layout or type they do not accept, which the test below
        // catches.
        int byteStride = accessor.ByteStride(view);
        int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
        if (byteStride <= 0 || componentSize <= 0) {
            error = "an accessor has an invalid layout";
            return nullptr;
        }
        size_t elementSize = static_cast<size_t>(componentSize) * static_cast<size_t>(have);
        size_t start = view.byteOffset + accessor.byteOffset;
        // The last element needs only its own bytes and not a full stride, as interleaved data may
        // end right after it. Three 12-byte elements 32 bytes apart need 32 * 2 + 12 = 76 bytes,
        // not 96.
        size_t needed =
            accessor.count == 0 ? 0 : static_cast<size_t>(byteStride) * (accessor.count - 1) + elementSize;
        // Two separate limits: the accessor has to stay within its view, and within the bytes the
        // buffer really holds, whatever length the view claims.
        if (accessor.byteOffset + needed > view.byteLength || start + needed > buffer.data.size()) {
            error = "an accessor reaches past the end of its data";
            return nullptr;
        }
        base = buffer.data.data() + start;
        stride = static_cast<size_t>(byteStride);
        return &accessor;
    }

    // Normalised integers map their range onto 0..1 or -1..1: an unsigned byte 51 becomes 51 / 255
    // = 0.2, while without the flag it stays 51. A type not listed here reads as 0.
    static float Component(const uint8_t* element, int c, int type, bool normalized) {
        switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float v;
            std::memcpy(&v, element + c * 4, 4);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? element[c] / 255.0f : static_cast<float>(element[c]);
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto v = static_cast<int8_t>(element[c]);
            // A signed byte reaches one further down than up: -128 / 127 is about -1.008, so it is
            // clamped, and -128 and -127 both give -1. The same holds for shorts.
            return normalized ? std::max(v / 127.0f, -1.0f) : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, element + c * 2, 2);
            return normalized ? v / 65535.0f : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, element + c * 2, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, element + c * 4, 4);
            return static_cast<float>(v);
        }
        default:
            return 0.0f;
        }
    }

    const tinygltf::Model& m;
    std::string& error;
};

// Accepts an array of three or four numbers and nothing else. Three leave alpha at 1, so [1, 0.5,
// 0] becomes (1, 0.5, 0, 1). The values are taken as they stand, unlike the glTF factors, which
// ReadMaterials converts from linear.
std::optional<glm::vec4> ColorFromJson(const nlohmann::json& value) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        return std::nullopt;
    }
    glm::vec4 color(1.0f);
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            return std::nullopt;
        }
        color[static_cast<int>(i)] = value[i].get<float>();
    }
    return color;
}

// The state of one import. The public lists are the result, which Import moves out once Run has
// returned true; the private ones carry facts from one pass to a later one. The document, the
// model and the error text are borrowed, and the model is asked only for its name, for the
// warnings.
class Importer {
public:
    Importer(const tinygltf::Model& gltf, Model& model, std::string& error)
        : m(gltf), model(model), error(error), read(gltf, error) {}

    bool Run() {
        // The order matters: merging a mesh's parts needs the finished materials, a low-detail
        // link can point to a later mesh, and skins and animations check their joints and targets
        // against the nodes.
        ReadNodes();
        ReadMaterials();
        for (const tinygltf::Mesh& mesh : m.meshes) {
            if (!ReadMesh(mesh)) {
                // Reader's message tells what is wrong with the data but not where, so the mesh is
                // named in front of it.
                error = "mesh '" + mesh.name + "': " + error;
                return false;
            }
        }
        LinkLowDetail();
        if (!ReadSkins()) {
            return false;
        }
        ReadAnimations();
        return true;
    }

    std::vector<Model::Node>& Nodes() { return nodes; }
    std::vector<int> roots;
    std::vector<Model::Node> nodes;
    std::vector<Model::MeshEntry> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<Model::Skin> skins;
    std::vector<Model::Animation> animations;

private:
    // This list and the next grow by one entry per mesh, in step with `meshes`, so one index
    // serves all three.
    std::vector<std::vector<int>> partMaterials; // per mesh: the material of each part before the merge
    std::vector<int> lowDetailOf;                // per mesh: its low-detail copy's index, or -1
    void ReadNodes() {
        // Each node gets the slot of its glTF index, since children, joints, scene roots and
        // animation targets refer to nodes by that number.
        nodes.resize(m.nodes.size());
        for (size_t i = 0; i < m.nodes.size(); ++i) {
            const tinygltf::Node& source = m.nodes[i];
            Model::Node& node = nodes[i];
            // Animation paths are built from names, so a nameless node gets one from its index:
            // the fourth becomes Node3.
            node.name = source.name.empty() ? "Node" + std::to_string(i) : source.name;
            node.mesh = source.mesh;
            node.skin = source.skin;
            node.extras = ParseExtras(source.extras_json_string);
            // A node has either a matrix or separate parts. The matrix is mirrored whole and then
            // split; decompose also returns skew and perspective, which are dropped.
            if (source.matrix.size() == 16) {
                glm::mat4 matrix = ConvertMatrix(
                    glm::make_mat4(std::vector<float>(source.matrix.begin(), source.matrix.end()).data()));
                glm::vec3 skew;
                glm::vec4 perspective;
                glm::decompose(matrix, node.scale, node.rotation, node.translation, skew, perspective);
            } else {
                if (source.translation.size() == 3) {
                    node.translation = ConvertPoint(
                        glm::vec3(source.translation[0], source.translation[1], source.translation[2]));
                }
                if (source.rotation.size() == 4) {
                    // glTF stores a quaternion as x, y, z, w while glm's constructor takes w
                    // first, hence index 3 in front. Normalising takes out any rounding that left
                    // it not quite of unit length.
                    node.rotation = glm::normalize(ConvertRotation(glm::quat(
                        static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                        static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2]))));
                }
                if (source.scale.size() == 3) {
                    // No mirroring here: the sign changes on both sides of a scale cancel along x,
                    // -1 * s * -1 = s.
                    node.scale = glm::vec3(source.scale[0], source.scale[1], source.scale[2]);
                }
            }
            for (int child : source.children) {
                // Links out of range and a node listed as its own child are dropped, so the stored
                // numbers can index `nodes` without another check.
                if (child >= 0 && static_cast<size_t>(child) < m.nodes.size() &&
                    child != static_cast<int>(i)) {
                    node.children.push_back(child);
                }
            }
        }
        // Parents are set in a second pass, as a child may come before its parent in the list. The
        // first node that lists a child becomes its parent, and later ones do not change that.
        for (size_t i = 0; i < nodes.size(); ++i) {
            for (int child : nodes[i].children) {
                if (nodes[static_cast<size_t>(child)].parent < 0) {
                    nodes[static_cast<size_t>(child)].parent = static_cast<int>(i);
                }
            }
        }
        // The document's default scene is used, or else the first. If that scene does not exist,
        // the nodes without a parent become the roots. A scene's own entries are taken only if
        // they have no parent, so a root is not at the same time another node's child.
        int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
        if (static_cast<size_t>(scene) < m.scenes.size()) {
            for (int root : m.scenes[static_cast<size_t>(scene)].nodes) {
                if (root >= 0 && static_cast<size_t>(root) < nodes.size() &&
                    nodes[static_cast<size_t>(root)].parent < 0) {
                    roots.push_back(root);
                }
            }
        } else {
            for (size_t i = 0; i < nodes.size(); ++i) {
                if (nodes[i].parent < 0) {
                    roots.push_back(static_cast<int>(i));
                }
            }
        }
    }

    // Gives the Texture for a glTF texture index, decoding its picture on first use, or null if
    // there is none or it cannot be decoded. The cache goes by picture and not by texture: two
    // textures on one picture share one object, with the wrap and filter set for the first of
    // them.
    std::shared_ptr<Texture> TextureAt(int textureIndex) {
        if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= m.textures.size()) {
            return nullptr;
        }
        const tinygltf::Texture& texture = m.textures[static_cast<size_t>(textureIndex)];
        if (texture.source < 0 || static_cast<size_t>(texture.source) >= m.images.size()) {
            return nullptr;
        }
        if (decoded.size() < m.images.size()) {
            decoded.resize(m.images.size());
        }
        auto& slot = decoded[static_cast<size_t>(texture.source)];
        if (!slot) {
            const tinygltf::Image& image = m.images[static_cast<size_t>(texture.source)];
            std::string why;
            slot = Texture::FromEncoded(image.image.data(), image.image.size(), true, why);
            // A picture that fails leaves its slot empty and the material without a texture, and
            // the import goes on. Another material on the same picture tries the decode again.
            if (!slot) {
                Log::Warning("Model '" + model.Name() + "': picture '" + image.name + "' skipped: " + why +
                             ".");
                return nullptr;
            }
            slot->SetName(image.name.empty() ? image.uri : image.name);
            if (texture.sampler >= 0 && static_cast<size_t>(texture.sampler) < m.samplers.size()) {
                const tinygltf::Sampler& sampler = m.samplers[static_cast<size_t>(texture.sampler)];
                // Only the horizontal wrap setting is looked at: clamp to edge gives Clamp, and
                // the rest, mirrored repeat included, gives Repeat. In the same way the
                // magnification filter alone decides between Nearest and Linear.
                slot->SetWrap(sampler.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE ? TextureWrap::Clamp
                                                                                   : TextureWrap::Repeat);
                slot->SetFilter(sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST ? TextureFilter::Nearest
                                                                                     : TextureFilter::Linear);
            } else {
                // glTF's rule for a texture without a sampler is to repeat.
                slot->SetWrap(TextureWrap::Repeat);
            }
            textures.push_back(slot);
        }
        return slot;
    }

    // Makes one Material per glTF material, in the same order, so a primitive's material number
    // indexes `materials` directly. The shader follows from the glTF settings first; an existing
    // shader named in the extras then takes its place.
    void ReadMaterials() {
        for (const tinygltf::Material& source : m.materials) {
            nlohmann::json extras = ParseExtras(source.extras_json_string);
            std::string shader = "Toon";
            // Only BLEND leads to a transparent shader; MASK gets the same one as OPAQUE. So an
            // unlit BLEND material starts from Unlit/Transparent and a lit one from
            // Toon/Transparent.
            bool blend = source.alphaMode == "BLEND";
            if (source.extensions.count("KHR_materials_unlit") > 0) {
                shader = blend ? "Unlit/Transparent" : "Unlit";
            } else if (blend) {
                shader = "Toon/Transparent";
            }
            if (extras.is_object() && extras.contains("shader") && extras["shader"].is_string()) {
                std::string named = extras["shader"].get<std::string>();
                if (Shader::Exists(named)) {
                    shader = named;
                } else {
                    Log::Warning("Model '" + model.Name() + "': material '" + source.name +
                                 "' asks for shader '" + named + "', which does not exist; using " + shader +
                                 ".");
                }
            }
            auto material = Material::Create(shader, source.name);
            const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
            glm::vec4 base(1.0f);
            // glTF factors are linear while the material takes display values, hence the
            // conversion. A list of any other length leaves the colour white.
            if (factor.size() == 4) {
                base = Color::LinearToDisplay(glm::vec4(factor[0], factor[1], factor[2], factor[3]));
            }
            material->SetColor(ShaderProperty::Color(), base);
            // Black, glTF's default, means no glow, and the property is then not set at all.
            if (source.emissiveFactor.size() == 3 &&
                (source.emissiveFactor[0] > 0.0 || source.emissiveFactor[1] > 0.0 ||
                 source.emissiveFactor[2] > 0.0)) {
                material->SetColor(
                    ShaderProperty::Emission(),
                    Color::LinearToDisplay(glm::vec4(source.emissiveFactor[0], source.emissiveFactor[1],
                                                     source.emissiveFactor[2], 1.0)));
            }
            if (auto texture = TextureAt(source.pbrMetallicRoughness.baseColorTexture.index)) {
                material->SetMainTexture(texture);
            }
            if (extras.is_object()) {
                // Extras whose key starts with an underscore become shader properties: a number is
                // set as a float, an array of three or four numbers as a colour, so {"_Width": 2}
                // calls SetFloat("_Width", 2). Other kinds of value are ignored. This comes last,
                // so an extra wins over a colour set above under the same property name.
                for (const auto& [key, value] : extras.items()) {
                    if (key.empty() || key[0] != '_') {
                        continue;
                    }
                    if (value.is_number()) {
                        material->SetFloat(key, value.get<float>());
                    } else if (auto color = ColorFromJson(value)) {
                        material->SetColor(key, *color);
                    }
                }
            }
            materials.push_back(material);
        }
    }

    // Gathers a glTF mesh's primitives into one Mesh with shared vertex arrays and a submesh for
    // each. Primitives may differ in the attributes they carry, but an array in use must end up as
    // long as Positions, or vertices would pick up each other's values. So gaps are padded twice:
    // before a part that has the attribute, for the parts ahead of it, and after the loop, for
    // those behind. Returns false with the reason in `error`.
    bool ReadMesh(const tinygltf::Mesh& source) {
        auto mesh = std::make_shared<Mesh>();
        mesh->Name = source.name;
        Model::MeshEntry entry;
        // This one starts true and falls at the first part without usable normals; the three below
        // start false and rise at the first part that has the attribute.
        bool anyNormals = true;
        bool anyUv = false;
        bool anyColor = false;
        bool anySkin = false;
        struct Streams {
            size_t start;
            size_t count;
            bool uv;
            bool color;
            bool skin;
        };
        std::vector<Streams> parts;
        std::vector<float> floats;
        std::vector<uint32_t> uints;
        for (const tinygltf::Primitive& primitive : source.primitives) {
            // -1 is a mode left unset, which in glTF means triangles.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
                Log::Warning("Model '" + model.Name() + "': mesh '" + source.name +
                             "' has a part that is not triangles; it is skipped.");
                continue;
            }
            auto attribute = [&primitive](const char* name) {
                auto it = primitive.attributes.find(name);
                return it != primitive.attributes.end() ? it->second : -1;
            };
            int positionIndex = attribute("POSITION");
            // Left out before anything is appended, so such a part adds no vertices, no submesh
            // and no material number.
            if (positionIndex < 0) {
                continue;
            }
            // `start` is taken before this part's vertices are added: it is both the length the
            // other arrays are padded to and the offset for the part's indices.
            Streams part{mesh->Positions.size(), read.Count(positionIndex), false, false, false};
            if (!read.Floats(positionIndex, 3, floats)) {
                return false;
            }
            for (size_t i = 0; i < part.count; ++i) {
                mesh->Positions.push_back(ConvertPoint(glm::make_vec3(&floats[i * 3])));
            }
            int normalIndex = attribute("NORMAL");
            // Normals whose number differs from the positions' cannot be matched to vertices and
            // count as absent. The attributes below are held to the same rule.
            if (normalIndex >= 0 && read.Count(normalIndex) == part.count) {
                if (!read.Floats(normalIndex, 3, floats)) {
                    return false;
                }
                for (size_t i = 0; i < part.count; ++i) {
                    mesh->Normals.push_back(ConvertPoint(glm::make_vec3(&floats[i * 3])));
                }
            } else {
                anyNormals = false;
                // The up vector is a placeholder that keeps Normals as long as Positions. Since
                // anyNormals is now false, RecalculateNormals runs on the mesh after the loop.
                mesh->Normals.resize(mesh->Positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
            }
            int uvIndex = attribute("TEXCOORD_0");
            if (uvIndex >= 0 && read.Count(uvIndex) == part.count) {
                if (!read.Floats(uvIndex, 2, floats)) {
                    return false;
                }
                // Makes up for earlier parts without uvs: if the first part has 100 vertices and
                // no uvs and this one has 50 with them, Uvs grows to 100 here and to 150 below.
                mesh->Uvs.resize(part.start);
                for (size_t i = 0; i < part.count; ++i) {
                    mesh->Uvs.push_back(glm::make_vec2(&floats[i * 2]));
                }
                part.uv = anyUv = true;
            }
            int colorIndex = attribute("COLOR_0");
            if (colorIndex >= 0 && read.Count(colorIndex) == part.count) {
                const tinygltf::Accessor& accessor = m.accessors[static_cast<size_t>(colorIndex)];
                // Vertex colours come with or without alpha. The number of components is also the
                // step through `floats`, and a colour without alpha becomes opaque.
                int components = accessor.type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
                if (!read.Floats(colorIndex, components, floats)) {
                    return false;
                }
                // Earlier parts without colours get opaque white, the neutral value for a colour
                // that is multiplied in.
                mesh->Colors.resize(part.start, glm::vec4(1.0f));
                for (size_t i = 0; i < part.count; ++i) {
                    glm::vec4 c(floats[i * components], floats[i * components + 1],
                                floats[i * components + 2],
                                components == 4 ? floats[i * components + 3] : 1.0f);
                    mesh->Colors.push_back(Color::LinearToDisplay(c));
                }
                part.color = anyColor = true;
            }
            int jointIndex = attribute("JOINTS_0");
            int weightIndex = attribute("WEIGHTS_0");
            // Joints and weights mean something only as a pair: unless both are there in full
            // length, the part counts as unskinned.
            if (jointIndex >= 0 && weightIndex >= 0 && read.Count(jointIndex) == part.count &&
                read.Count(weightIndex) == part.count) {
                if (!read.UInts(jointIndex, 4, uints) || !read.Floats(weightIndex, 4, floats)) {
                    return false;
                }
                mesh->Joints.resize(part.start, glm::u16vec4(0));
                // Vertices of an unskinned part are bound wholly to joint 0 of the skin, so their
                // weights sum to 1 like the others'.
                mesh->Weights.resize(part.start, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
                for (size_t i = 0; i < part.count; ++i) {
                    mesh->Joints.emplace_back(uints[i * 4], uints[i * 4 + 1], uints[i * 4 + 2],
                                              uints[i * 4 + 3]);
                    glm::vec4 w = glm::make_vec4(&floats[i * 4]);
                    float sum = w.x + w.y + w.z + w.w;
                    // Scaled so that the four sum to 1: (0.5, 0.25, 0, 0) sums to 0.75 and becomes
                    // about (0.67, 0.33, 0, 0). A sum near zero cannot be divided by; that vertex
                    // follows its first joint alone.
                    mesh->Weights.push_back(sum > 1e-6f ? w / sum : glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
                }
                part.skin = anySkin = true;
            }
            // Indices, with the winding flipped by the mirror.
            auto first = static_cast<uint32_t>(mesh->Indices.size());
            if (primitive.indices >= 0) {
                if (!read.UInts(primitive.indices, 1, uints)) {
                    return false;
                }
            } else {
                // Without an index list the vertices are used in order, three to a triangle.
                uints.resize(part.count);
                for (size_t i = 0; i < part.count; ++i) {
                    uints[i] = static_cast<uint32_t>(i);
                }
            }
            // Whole triangles only: one or two indices left over at the end are ignored.
            for (size_t i = 0; i + 2 < uints.size(); i += 3) {
                uint32_t a = uints[i];
                uint32_t b = uints[i + 1];
                uint32_t c = uints[i + 2];
                // Tested before the offset is added: in the shared arrays, a number too large for
                // this part could otherwise land on a vertex of another part.
                if (a >= part.count || b >= part.count || c >= part.count) {
                    error = "an index points past the vertices";
                    return false;
                }
                auto base = static_cast<uint32_t>(part.start);
                // Indices count from the part's own first vertex, so its start is added, and b and
                // c change places to undo the reversal by the mirror. With a start of 100 the
                // triangle 0, 1, 2 becomes 100, 102, 101.
                mesh->Indices.insert(mesh->Indices.end(), {base + a, base + c, base + b});
            }
            // The submeshes and entry.materials grow together, so entry i of one belongs to entry
            // i of the other. The material number is -1 for a primitive that names none.
            mesh->SubMeshes.push_back(SubMesh{first, static_cast<uint32_t>(mesh->Indices.size()) - first});
            entry.materials.push_back(primitive.material);
            parts.push_back(part);
        }
        size_t count = mesh->Positions.size();
        // Pads for the parts after the last one that had the attribute. An attribute that no part
        // has keeps an empty array.
        if (anyUv) {
            mesh->Uvs.resize(count, glm::vec2(0.0f));
        }
        if (anyColor) {
            mesh->Colors.resize(count, glm::vec4(1.0f));
        }
        if (anySkin) {
            mesh->Joints.resize(count, glm::u16vec4(0));
            mesh->Weights.resize(count, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
        }
        if (!anyNormals) {
            mesh->RecalculateNormals();
        }
        mesh->ComputeOutlineNormals();
        // Saved before the merge replaces entry.materials, as LinkLowDetail compares the lists the
        // file gave.
        partMaterials.push_back(entry.materials);
        // Parts that differ only in colour, glow and line width become one draw.
        entry.materials = MeshMerger::Merge(*mesh, entry.materials, materials).materials;
        mesh->MarkChanged();
        entry.mesh = mesh;
        // A mesh is stored even if its parts were all skipped, so that positions in `meshes` stay
        // the glTF mesh numbers that nodes and "lowDetail" use.
        meshes.push_back(std::move(entry));
        lowDetailOf.push_back(-1);
        nlohmann::json extras = ParseExtras(source.extras_json_string);
        if (extras.is_object() && extras.contains("lowDetail") && extras["lowDetail"].is_number_integer()) {
            lowDetailOf.back() = extras["lowDetail"].get<int>();
        }
        return true;
    }

    // A mesh's extras {"lowDetail": i} name its lower-detail copy. The copy is drawn with the full mesh's
    // materials, so it must have the same parts on the same materials (then the merge grouped them alike)
    // and the same kind of skin; a copy that does not is left out, and the full mesh is drawn everywhere.
    void LinkLowDetail() {
        for (size_t i = 0; i < meshes.size(); ++i) {
            const int low = lowDetailOf[i];
            // -1 is a mesh without the entry; a negative number in the extras counts the same.
            if (low < 0) {
                continue;
            }
            const auto j = static_cast<size_t>(low);
            const Mesh& full = *meshes[i].mesh;
            // The range test comes first because the later conditions index with j. A copy may not
            // name a copy of its own, so links are one step deep and cannot form a ring.
            if (j >= meshes.size() || j == i || lowDetailOf[j] >= 0 || partMaterials[j] != partMaterials[i] ||
                meshes[j].mesh->SubMeshCount() != full.SubMeshCount() ||
                meshes[j].mesh->IsSkinned() != full.IsSkinned()) {
                Log::Warning("Model '" + model.Name() + "': mesh '" + full.Name +
                             "' names a low-detail copy that does not match it; it is drawn in full.");
                continue;
            }
            meshes[i].mesh->LowDetail = meshes[j].mesh;
        }
    }

    // A joint that does not exist fails the import instead of being dropped: vertices refer to
    // joints by their position in this list, and leaving one out would shift those after it.
    bool ReadSkins() {
        std::vector<float> floats;
        for (const tinygltf::Skin& source : m.skins) {
            Model::Skin skin;
            skin.skeleton = source.skeleton;
            for (int joint : source.joints) {
                if (joint < 0 || static_cast<size_t>(joint) >= nodes.size()) {
                    error = "skin '" + source.name + "' names a joint that does not exist";
                    return false;
                }
                skin.joints.push_back(joint);
            }
            // Identity is glTF's default for a skin without matrices. It also remains for the
            // joints past the end of a list that is too short.
            skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
            if (source.inverseBindMatrices >= 0) {
                if (!read.Floats(source.inverseBindMatrices, 16, floats)) {
                    error = "skin '" + source.name + "': " + error;
                    return false;
                }
                for (size_t i = 0; i < skin.joints.size() && (i + 1) * 16 <= floats.size(); ++i) {
                    // Both glTF and glm store a matrix column by column, so 16 floats can be taken
                    // over without a transpose. The mirror keeps it in step with the converted
                    // nodes and vertices.
                    skin.inverseBindMatrices[i] = ConvertMatrix(glm::make_mat4(&floats[i * 16]));
                }
            }
            skins.push_back(std::move(skin));
        }
        return true;
    }

    // Names need not be unique in glTF; the first node in file order wins.
    int FindNode(const std::string& name) const {
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The node's path below `ancestor` ("" for the ancestor itself); -1 as the ancestor means the model root.
    std::optional<std::string> PathBelow(int ancestor, int node) const {
        // A single root counts as the model root, and its name stays out of the paths. With
        // several roots -1 is kept, the climb ends above them, and a path begins with the name of
        // a root.
        int top = roots.size() == 1 ? roots.front() : -1;
        if (ancestor < 0) {
            ancestor = top;
        }
        std::vector<const std::string*> names;
        int at = node;
        // Climbs from the node to the ancestor, collecting names from the bottom up, and gives
        // nothing if it passes the top without meeting it. With Root > Hips > Leg and Root the
        // only root, Leg is "Hips/Leg" below the model root and "Leg" below Hips, while Hips has
        // no path below Leg.
        while (at != ancestor) {
            if (at < 0) {
                return std::nullopt;
            }
            names.push_back(&nodes[static_cast<size_t>(at)].name);
            at = nodes[static_cast<size_t>(at)].parent;
        }
        std::string path;
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            if (!path.empty()) {
                path += '/';
            }
            path += **it;
        }
        return path;
    }

    // Appends the events of a JSON list to a clip, leaving out entries that are not objects or
    // name no function. filterByClip is for a list kept on a node, which may serve several clips:
    // an entry is then taken only by the clip it names. The order of entries does not matter, as
    // ReadAnimations sorts the events afterwards.
    static void AddEvents(AnimationClip& clip, const nlohmann::json& list, bool filterByClip) {
        if (!list.is_array()) {
            return;
        }
        for (const auto& entry : list) {
            if (!entry.is_object()) {
                continue;
            }
            if (filterByClip && entry.value("clip", std::string()) != clip.name) {
                continue;
            }
            AnimationEvent event;
            // A missing or non-numeric value reads as 0, so an event without a time sits at the
            // start of the clip.
            auto number = [&entry](const char* key) {
                auto it = entry.find(key);
                return it != entry.end() && it->is_number() ? it->get<float>() : 0.0f;
            };
            event.time = number("time");
            // Either key can give the function; "name" wins if both are there.
            if (entry.contains("name") && entry["name"].is_string()) {
                event.function = entry["name"].get<std::string>();
            } else if (entry.contains("function") && entry["function"].is_string()) {
                event.function = entry["function"].get<std::string>();
            }
            if (entry.contains("string") && entry["string"].is_string()) {
                event.stringParameter = entry["string"].get<std::string>();
            }
            event.floatParameter = number("float");
            // Converted by way of float, so a fraction is cut off: 2.9 gives 2.
            event.intParameter = static_cast<int>(number("int"));
            if (!event.function.empty()) {
                clip.events.push_back(std::move(event));
            }
        }
    }

    // Builds a clip for each glTF animation, with its targets written as name paths below an
    // owner: the node that the extras name, or else the model root. A channel that cannot be used
    // is skipped and the clip keeps the others.
    void ReadAnimations() {
        std::vector<float> times;
        std::vector<float> values;
        for (size_t a = 0; a < m.animations.size(); ++a) {
            const tinygltf::Animation& source = m.animations[a];
            nlohmann::json extras = ParseExtras(source.extras_json_string);
            auto clip = std::make_shared<AnimationClip>();
            clip->name = source.name.empty() ? "Animation" + std::to_string(a) : source.name;
            int owner = -1;
            if (extras.is_object()) {
                clip->loop = extras.value("loop", false);
                if (extras.contains("node") && extras["node"].is_string()) {
                    owner = FindNode(extras["node"].get<std::string>());
                    if (owner < 0) {
                        Log::Warning("Model '" + model.Name() + "': animation '" + clip->name +
                                     "' names an owner node that does not exist; the model root plays it.");
                    }
                }
            }
            // Naming the only root means the same as naming no owner, so both are stored as -1.
            if (roots.size() == 1 && owner == roots.front()) {
                owner = -1;
            }
            for (const tinygltf::AnimationChannel& channel : source.channels) {
                // glTF lets a channel leave out its target node, which shows up here as -1.
                if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= source.samplers.size() ||
                    channel.target_node < 0 || static_cast<size_t>(channel.target_node) >= nodes.size()) {
                    continue;
                }
                AnimationChannel out;
                if (channel.target_path == "translation") {
                    out.path = AnimationPath::Translation;
                } else if (channel.target_path == "rotation") {
                    out.path = AnimationPath::Rotation;
                } else if (channel.target_path == "scale") {
                    out.path = AnimationPath::Scale;
                } else {
                    continue; // morph weights are not supported
                }
                auto path = PathBelow(owner, channel.target_node);
                if (!path) {
                    Log::Warning("Model '" + model.Name() + "': animation '" + clip->name + "' moves node '" +
                                 nodes[static_cast<size_t>(channel.target_node)].name +
                                 "', which is not below its owner; that channel is skipped.");
                    continue;
                }
                out.target = *path;
                const tinygltf::AnimationSampler& sampler =
                    source.samplers[static_cast<size_t>(channel.sampler)];
                out.interpolation = sampler.interpolation == "STEP"          ? Interpolation::Step
                                    : sampler.interpolation == "CUBICSPLINE" ? Interpolation::CubicSpline
                                                                             : Interpolation::Linear;
                int components = out.path == AnimationPath::Rotation ? 4 : 3;
                std::string why;
                // A reader with its own error text: an unreadable channel only fills `why` for the
                // warning, and the import's `error` is left alone.
                Reader local(m, why);
                if (!local.Floats(sampler.input, 1, times) ||
                    !local.Floats(sampler.output, components, values)) {
                    Log::Warning("Model '" + model.Name() + "': animation '" + clip->name +
                                 "' has an unreadable channel (" + why + "); it is skipped.");
                    continue;
                }
                out.times = times;
                // Counts stored values, not keys. With CUBICSPLINE glTF keeps three for each key,
                // the in-tangent, the value and the out-tangent, so 10 keys give 30 entries.
                // Tangents change sign under the mirror just as values do, so one loop converts
                // them all.
                size_t count = values.size() / static_cast<size_t>(components);
                out.values.reserve(count);
                for (size_t i = 0; i < count; ++i) {
                    const float* v = &values[i * static_cast<size_t>(components)];
                    // The mirror of ConvertPoint and ConvertRotation, applied to raw values: x of
                    // a translation, y and z of a rotation, nothing for a scale. A rotation stays
                    // in glTF's order with w last; the other two leave the fourth number at 0.
                    switch (out.path) {
                    case AnimationPath::Translation:
                        out.values.emplace_back(-v[0], v[1], v[2], 0.0f);
                        break;
                    case AnimationPath::Rotation:
                        out.values.emplace_back(v[0], -v[1], -v[2], v[3]);
                        break;
                    case AnimationPath::Scale:
                        out.values.emplace_back(v[0], v[1], v[2], 0.0f);
                        break;
                    }
                }
                clip->channels.push_back(std::move(out));
            }
            if (extras.is_object() && extras.contains("events")) {
                AddEvents(*clip, extras["events"], false);
            }
            // Events can also be kept in the extras of the node that plays the clip: its owner, or
            // the model's root if there is just one. With several roots and no owner there is no
            // such node.
            int eventNode = owner >= 0 ? owner : (roots.size() == 1 ? roots.front() : -1);
            if (eventNode >= 0 && nodes[static_cast<size_t>(eventNode)].extras.is_object()) {
                const nlohmann::json& nodeExtras = nodes[static_cast<size_t>(eventNode)].extras;
                if (nodeExtras.contains("events")) {
                    AddEvents(*clip, nodeExtras["events"], true);
                }
            }
            // These wait until the channels and both sources of events have been added.
            clip->RecalculateDuration();
            clip->SortEvents();
            animations.push_back(Model::Animation{clip, owner});
        }
    }

    const tinygltf::Model& m;
    Model& model;
    std::string& error;
    Reader read;
    // One slot per glTF picture, sized by TextureAt on its first use.
    std::vector<std::shared_ptr<Texture>> decoded;
};

} // namespace

// Returns the finished model, or null with the reason in `error`. The parsed document lives only
// as long as this call and the Importer merely borrows it, so nothing the model keeps may point
// into it.
std::shared_ptr<Model> GltfImporter::Import(const std::vector<uint8_t>& bytes, std::string name,
                                            std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(KeepImageBytes, nullptr);
    loader.SetFsCallbacks(tinygltf::FsCallbacks{NoFileExists, SamePath, NoRead, NoWrite, nullptr});
    // Makes tinygltf fill extras_json_string, the text ParseExtras reads. Without it the shader
    // names, properties, events and low-detail links in the extras would not be seen.
    loader.SetStoreOriginalJSONForExtrasAndExtensions(true);
    tinygltf::Model gltf;
    std::string warnings;
    std::string loadError;
    // The loader takes the length as an unsigned int, so the size is limited before the cast.
    // 0x7fffffff is 2^31 - 1, one byte short of 2 GiB.
    if (bytes.size() > 0x7fffffffu) {
        error = "the file is too large";
        return nullptr;
    }
    if (!loader.LoadBinaryFromMemory(&gltf, &loadError, &warnings, bytes.data(),
                                     static_cast<unsigned>(bytes.size()), "")) {
        error = loadError.empty() ? "not a glTF binary" : loadError;
        // tinygltf's text can end in line breaks and full stops; without them the message fits
        // inside a longer sentence.
        while (!error.empty() && (error.back() == '\n' || error.back() == '.')) {
            error.pop_back();
        }
        return nullptr;
    }
    auto model = std::shared_ptr<Model>(new Model());
    // Set before the Importer runs, as its warnings quote the model's name.
    model->name = std::move(name);
    Importer importer(gltf, *model, error);
    // Run has put the reason in `error` by now; the partly filled lists go away with the importer.
    if (!importer.Run()) {
        return nullptr;
    }
    // The lists are moved whole and in order, so the indices between them, such as a node's mesh
    // or a skin's joints, still hold in the model.
    model->nodes = std::move(importer.nodes);
    model->roots = std::move(importer.roots);
    model->meshes = std::move(importer.meshes);
    model->materials = std::move(importer.materials);
    model->textures = std::move(importer.textures);
    model->skins = std::move(importer.skins);
    model->animations = std::move(importer.animations);
    return model;
}

} // namespace engine
