/*
 * Loads .glb files into shared models and builds object trees from them. A load registers the
 * loader, reads the file's bytes and hands them to the glTF importer. Instantiating creates the
 * node objects first and records them in a table indexed by node; renderers then find their bones
 * in that table, and animators come last. Instances share the model's meshes and materials, so the
 * reference counts of these tell whether the model is still in use.
 */
#include "engine/render/Model.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/GltfImporter.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NodeExtras.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

void RegisterLoader() {
    // A function-local static is initialised once even when threads arrive together, so Load and
    // LoadUnder can both call this without registering twice.
    static const bool registered = [] {
        // Instances hold the model's meshes and materials, not the model: it is in use while they are.
        Resources::RegisterLoader<Model>(
            {".glb"},
            [](const std::filesystem::path& file, std::string& error) {
                return Model::LoadFile(file, error);
            },
            [](const Model& model) {
                for (const auto& entry : model.Meshes()) {
                    // A low-detail copy is also held by the mesh it belongs to.
                    long own = 1;
                    for (const auto& other : model.Meshes()) {
                        // Counts the references the model itself accounts for. A low-detail mesh
                        // that has its own entry and serves one other mesh has own = 2, so only a
                        // third reference means an instance holds it.
                        own += other.mesh && other.mesh->LowDetail == entry.mesh ? 1 : 0;
                    }
                    if (entry.mesh.use_count() > own) {
                        return true;
                    }
                }
                for (const auto& material : model.Materials()) {
                    // The model's own list is one reference; a second one comes from a holder
                    // outside that list.
                    if (material.use_count() > 1) {
                        return true;
                    }
                }
                return false;
            });
        return true;
    }();
    (void)registered;
}

} // namespace

std::shared_ptr<Model> Model::Load(std::string_view resourcePath) {
    RegisterLoader();
    auto model = Resources::Load<Model>(resourcePath);
    // Only a path with no file behind it is logged here. A file that exists but fails to load also
    // returns null, without a message from this function.
    if (!model && !Resources::Exists<Model>(resourcePath)) {
        Log::Error("Failed to load model '" + std::string(resourcePath) + "': no such file.");
    }
    return model;
}

std::shared_ptr<Model> Model::LoadUnder(const std::filesystem::path& assetsDir,
                                        std::string_view resourcePath) {
    RegisterLoader();
    auto model = Resources::LoadUnder<Model>(assetsDir, resourcePath);
    // The extension list has to match the one given in RegisterLoader, or a file of a newly added
    // type would be reported as missing when it only failed to load.
    if (!model && !Resources::FindUnder(assetsDir, resourcePath, {".glb"})) {
        Log::Error("Failed to load model '" + std::string(resourcePath) + "': no such file.");
    }
    return model;
}

std::shared_ptr<Model> Model::LoadFile(const std::filesystem::path& file, std::string& error) {
    auto bytes = Files::ReadBytes(file);
    if (!bytes) {
        error = "cannot read the file";
        return nullptr;
    }
    // The file name without its extension becomes the model's name: "Characters/Bean.glb" gives
    // "Bean".
    return FromGlb(*bytes, file.stem().string(), error);
}

std::shared_ptr<Model> Model::FromGlb(const std::vector<uint8_t>& bytes, std::string modelName,
                                      std::string& error) {
    auto model = GltfImporter::Import(bytes, std::move(modelName), error);
    if (model) {
        // Instantiate puts this in slots whose material index is -1 or out of range, so it has to
        // exist before a model is handed out.
        model->defaultMaterial = Material::Create("Toon", "Default");
    }
    return model;
}

int Model::FindNode(std::string_view nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == nodeName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<std::shared_ptr<const AnimationClip>> Model::ClipsOf(int owner) const {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const Animation& animation : animations) {
        if (animation.owner == owner) {
            clips.push_back(animation.clip);
        }
    }
    return clips;
}

void Model::BuildNode(int index, GameObject& object, std::vector<GameObject*>& made) const {
    const Node& node = nodes[static_cast<size_t>(index)];
    // `made` needs one entry per node. The object is recorded before its children are visited, so
    // a child list that leads back here finds the entry taken and the recursion ends.
    made[static_cast<size_t>(index)] = &object;
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(node.translation);
    transform.SetLocalRotation(node.rotation);
    transform.SetLocalScale(node.scale);
    if (!node.extras.is_null()) {
        object.AddComponent<NodeExtras>(node.extras);
    }
    for (int child : node.children) {
        if (made[static_cast<size_t>(child)] == nullptr) { // a node listed twice is built once
            BuildNode(child, object.CreateChild(nodes[static_cast<size_t>(child)].name), made);
        }
    }
}

// Adds one animator per distinct owner, in order of first appearance. Animations with owners 2,
// -1, 2 give two animators: node 2 gets two clips and the root gets one.
void Model::AddAnimators(GameObject& root, const std::vector<GameObject*>& made) const {
    std::vector<int> owners;
    for (const Animation& animation : animations) {
        if (std::find(owners.begin(), owners.end(), animation.owner) == owners.end()) {
            owners.push_back(animation.owner);
        }
    }
    for (int owner : owners) {
        GameObject* object = owner >= 0 ? made[static_cast<size_t>(owner)] : &root;
        // An owner that no root leads to was not built, so there is nothing to animate.
        if (object == nullptr) {
            continue;
        }
        auto clips = ClipsOf(owner);
        // Owner -1 has no node index of its own. With a single root, that node is the model root
        // and its extras count; with several, the gathering object has no extras and the default
        // choice below applies.
        int extrasNode = owner >= 0 ? owner : (roots.size() == 1 ? roots.front() : -1);
        std::shared_ptr<const AnimatorController> controller;
        if (extrasNode >= 0) {
            const nlohmann::json& extras = nodes[static_cast<size_t>(extrasNode)].extras;
            if (extras.is_object() && extras.contains("controller")) {
                const nlohmann::json& named = extras["controller"];
                std::string error;
                if (named.is_object()) {
                    controller = AnimatorController::FromJson(named, error);
                } else if (named.is_string() && named.get<std::string>() == "Character") {
                    controller = AnimatorController::Character();
                } else if (named.is_string() && named.get<std::string>() == "Device") {
                    controller = AnimatorController::ForClips(clips);
                } else {
                    error = "not a controller";
                }
                if (!controller) {
                    Log::Warning("Model '" + name + "': the controller of '" + object->Name() +
                                 "' is unusable (" + error + "); using the default one.");
                }
            }
        }
        // Also reached when the named controller was unusable. Both clips are needed for the
        // character controller: "Idle" alone still gets the one made from the clips.
        if (!controller) {
            bool character = false;
            bool running = false;
            for (const auto& clip : clips) {
                character = character || clip->name == "Idle";
                running = running || clip->name == "Running";
            }
            controller =
                character && running ? AnimatorController::Character() : AnimatorController::ForClips(clips);
        }
        Animator& animator = object->AddComponent<Animator>();
        animator.SetClips(clips);
        animator.SetController(controller);
    }
}

GameObject& Model::Instantiate(GameObject* parent) const {
    World::BuildScope scope(World::Current());
    std::vector<GameObject*> made(nodes.size(), nullptr);
    GameObject* root = nullptr;
    if (roots.size() == 1) {
        root = &GameObject::Create(nodes[static_cast<size_t>(roots.front())].name, parent);
        BuildNode(roots.front(), *root, made);
    } else {
        root = &GameObject::Create(name, parent);
        for (int top : roots) {
            BuildNode(top, root->CreateChild(nodes[static_cast<size_t>(top)].name), made);
        }
    }
    // Renderers wait for a second pass because a skin's joints may be nodes that come later in the
    // tree than the mesh using them.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        if (made[i] == nullptr || node.mesh < 0 || static_cast<size_t>(node.mesh) >= meshes.size()) {
            continue;
        }
        const MeshEntry& entry = meshes[static_cast<size_t>(node.mesh)];
        std::vector<std::shared_ptr<Material>> slots;
        for (int index : entry.materials) {
            // A bad index still fills its slot, so the later materials stay lined up with their
            // sub-meshes.
            slots.push_back(index >= 0 && static_cast<size_t>(index) < materials.size()
                                ? materials[static_cast<size_t>(index)]
                                : defaultMaterial);
        }
        // With no slots at all, MeshRenderer::CollectDraws would return without drawing the mesh.
        if (slots.empty()) {
            slots.push_back(defaultMaterial);
        }
        // A valid skin index is not enough: a mesh that is not skinned itself gets the plain
        // renderer.
        bool skinned =
            node.skin >= 0 && static_cast<size_t>(node.skin) < skins.size() && entry.mesh->IsSkinned();
        if (skinned) {
            const Skin& skin = skins[static_cast<size_t>(node.skin)];
            std::vector<Handle<GameObject>> bones;
            for (int joint : skin.joints) {
                // Bones keep the joint order because they are passed with the inverse bind
                // matrices as parallel lists. A joint that was not built still takes its place, as
                // a null entry.
                bones.emplace_back(made[static_cast<size_t>(joint)]);
            }
            auto& renderer = made[i]->AddComponent<SkinnedMeshRenderer>();
            renderer.SetMesh(entry.mesh);
            renderer.SetSharedMaterials(slots);
            renderer.SetBones(std::move(bones), skin.inverseBindMatrices);
            renderer.SetRootBone(root);
        } else {
            auto& renderer = made[i]->AddComponent<MeshRenderer>();
            renderer.SetMesh(entry.mesh);
            renderer.SetSharedMaterials(slots);
        }
    }
    AddAnimators(*root, made);
    return *root;
}

GameObject& Model::Instantiate(const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) const {
    // This scope spans the placing as well as the build, so hooks held back by it find the object
    // already in its final pose.
    World::BuildScope scope(World::Current());
    GameObject& root = Instantiate(parent);
    // For a model with one root, this replaces the translation and rotation authored on that node;
    // its scale stays.
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    return root;
}

} // namespace engine
