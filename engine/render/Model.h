// A 3D model loaded from a glTF 2.0 binary: its node tree, meshes (with skins), materials, textures and
// animation clips, converted to the engine's left-handed frame (glTF's x is negated). Loading never touches
// GL; models are cached by resource path in the world's cache and shared ("Characters/Bean" =
// <assets>/Characters/Bean.glb).
//
// Instantiate() builds the model as objects: one object per node, named after it (so a bone is found by path,
// "spine/spine.001/spine.002/spine.003/spine.004/face", and things can be parented to it), a MeshRenderer or
// SkinnedMeshRenderer per mesh node, NodeExtras where the author left extras, and an Animator (with the
// model's clips and a fitting controller) on the model root, or on the node an animation's extras name as its
// owner. A scene with one root node makes that node the model root; several are gathered under an object
// named after the model.
//
// Materials use the "Toon" shader (the material's extras may name another with "shader"; KHR_materials_unlit
// gives "Unlit"; alpha blending gives "Toon/Transparent"). "_Color" comes from the extras when present
// (display colour), else from the base colour (linear, converted); every other extras key starting with '_'
// becomes a property of the same name ("_OtlWidth"). The materials are shared by every instance of the model.
//
// Authoring extras the importer reads: on animations {"loop": bool, "node": "Owner", "events": [{"time",
// "name"}]}; on a node {"events": [{"clip", "time", "name"}], "controller": "Character" | "Device" | {json}}.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;
class GameObject;
class Material;
class Mesh;
class Texture;

class Model {
public:
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        glm::vec3 translation{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int mesh = -1;
        int skin = -1;
        nlohmann::json extras; // null when none
    };
    struct MeshEntry {
        std::shared_ptr<Mesh> mesh;
        std::vector<int> materials; // per sub-mesh; -1: the default material
    };
    struct Skin {
        std::vector<int> joints; // node indices
        std::vector<glm::mat4> inverseBindMatrices;
        int skeleton = -1;
    };
    struct Animation {
        std::shared_ptr<AnimationClip> clip; // channel targets are paths below the owner
        int owner = -1;                      // node index; -1: the model root
    };

    // Cached by resource path in the current world; null (and logged) when missing or unreadable.
    static std::shared_ptr<Model> Load(std::string_view resourcePath);
    // A fresh, uncached copy for a worker thread (a background scene load), with the assets folder read
    // beforehand on the main thread: loading touches neither GL nor the world. The main thread hands it to
    // the world's cache (Resources::Keep), where Load then finds it.
    static std::shared_ptr<Model> LoadUnder(const std::filesystem::path& assetsDir,
                                            std::string_view resourcePath);
    // Reads a .glb file (not cached); null with `error` set on failure.
    static std::shared_ptr<Model> LoadFile(const std::filesystem::path& file, std::string& error);
    static std::shared_ptr<Model> FromGlb(const std::vector<uint8_t>& bytes, std::string name,
                                          std::string& error);

    // Builds the objects (inside a build scope, so hooks run once everything is in place). Returns the root.
    GameObject& Instantiate(GameObject* parent = nullptr) const;
    GameObject& Instantiate(const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr) const;

    const std::string& Name() const { return name; }
    const std::vector<Node>& Nodes() const { return nodes; }
    const std::vector<int>& Roots() const { return roots; }
    const std::vector<MeshEntry>& Meshes() const { return meshes; }
    const std::vector<std::shared_ptr<Material>>& Materials() const { return materials; }
    const std::vector<Skin>& Skins() const { return skins; }
    const std::vector<Animation>& Animations() const { return animations; }
    // The first node with this name, or -1.
    int FindNode(std::string_view nodeName) const;
    // The clips played by the animator of `owner` (-1: the model root).
    std::vector<std::shared_ptr<const AnimationClip>> ClipsOf(int owner) const;

private:
    friend class GltfImporter;
    void BuildNode(int index, GameObject& object, std::vector<GameObject*>& made) const;
    void AddAnimators(GameObject& root, const std::vector<GameObject*>& made) const;

    std::string name;
    std::vector<Node> nodes;
    std::vector<int> roots;
    std::vector<MeshEntry> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<Skin> skins;
    std::vector<Animation> animations;
    std::shared_ptr<Material> defaultMaterial;
};

} // namespace engine
