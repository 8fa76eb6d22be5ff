/*
 * Builds and edits the tree of game objects: creation, lookup, activation, reparenting and
 * destruction. Each object is held by a unique_ptr in its parent's child list or, for a root, by
 * its scene, so a move takes that pointer out of one owner and hands it to the other. The parent,
 * scene and activeInHierarchy fields repeat what the tree implies and must be brought back in line
 * when it changes. The world is told of new children, reparenting, activation changes and attached
 * components.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(World& world, Scene* scene, std::string name)
    : world(&world), scene(scene), name(std::move(name)) {}

// Left to the language, members would go in reverse declaration order and delete the components
// before the children.
GameObject::~GameObject() {
    // Children first, then our components: a component's destructor may still look at its children.
    children.clear();
    components.clear();
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    if (parent != nullptr) {
        return parent->CreateChild(std::move(name));
    }
    return World::Current().ActiveScene().CreateObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World& world = World::Current();
    if (GameObject* found = world.ActiveScene().Find(nameOrPath)) {
        return found;
    }
    return world.SurvivorScene().Find(nameOrPath);
}

GameObject& GameObject::CreateChild(std::string childName) {
    auto child = std::unique_ptr<GameObject>(new GameObject(*world, scene, std::move(childName)));
    child->parent = this;
    child->activeInHierarchy = activeInHierarchy;
    world->NoteStructureChange();
    children.push_back(std::move(child));
    return *children.back();
}

// Each pass takes one segment: for "Canvas/Panel" it picks the first child named Canvas, then
// looks for Panel below it. Only that first match is followed, so a second Canvas is not searched.
// A missing segment or an empty path gives nullptr.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : at->children) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    activeSelf = active;
    UpdateActiveInHierarchy();
}

// The new state is stored before the children are visited because each of them reads it from its
// parent. An unchanged result ends the walk, since nothing below depends on anything else that
// moved.
void GameObject::UpdateActiveInHierarchy() {
    bool now = activeSelf && (parent == nullptr || parent->activeInHierarchy);
    if (now == activeInHierarchy) {
        return;
    }
    activeInHierarchy = now;
    world->OnActiveChanged(*this);
    for (size_t i = 0; i < children.size(); ++i) { // hooks may add children; indices stay valid
        children[i]->UpdateActiveInHierarchy();
    }
}

void GameObject::SetSceneRecursive(Scene* newScene) {
    scene = newScene;
    for (auto& child : children) {
        child->SetSceneRecursive(newScene);
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) {
        return;
    }
    ENGINE_GUARD(newParent == nullptr || newParent->world == world,
                 "Cannot parent '" + name + "' to '" + newParent->name + "': they live in different worlds.");
    bool cycle = false;
    // Starts at newParent itself, so parenting an object to itself is refused too.
    for (GameObject* at = newParent; at != nullptr && !cycle; at = at->parent) {
        cycle = at == this;
    }
    ENGINE_GUARD(!cycle,
                 "Cannot parent '" + name + "' to '" + newParent->name + "': it is its own descendant.");
    world->NoteStructureChange();
    // The world pose is read while the old parent is still in place, to be restored under the new
    // one.
    glm::vec3 position = transform.Position();
    glm::quat rotation = transform.Rotation();
    glm::vec3 scale = transform.LossyScale();

    // Holds ownership between the two owners; erasing the list entry without moving the pointer
    // out first would delete this object.
    std::unique_ptr<GameObject> self;
    if (parent != nullptr) {
        auto& siblings = parent->children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = scene->Take(*this);
    }
    parent = newParent;
    if (newParent != nullptr) {
        SetSceneRecursive(newParent->scene);
        newParent->children.push_back(std::move(self));
    } else {
        scene->Adopt(std::move(self));
    }
    transform.MarkDirty();
    if (worldPositionStays) {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        glm::vec3 parentScale = newParent != nullptr ? newParent->transform.LossyScale() : glm::vec3(1.0f);
        // With a parent scale of 4, a world scale of 2 becomes a local 0.5; the floor avoids
        // dividing by zero.
        transform.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    UpdateActiveInHierarchy();
}

void GameObject::SurviveSceneLoads() {
    GameObject* root = this;
    while (root->parent != nullptr) {
        root = root->parent;
    }
    Scene& survivors = world->SurvivorScene();
    if (root->scene == &survivors) {
        return;
    }
    std::unique_ptr<GameObject> taken = root->scene->Take(*root);
    if (taken) {
        root->SetSceneRecursive(&survivors);
        survivors.Adopt(std::move(taken));
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    // Owner and list entry are set before the world is told, so its handling can already reach the
    // component through its object.
    component->owner = this;
    components.push_back(std::move(component));
    Component& attached = *components.back();
    world->OnComponentAttached(attached);
    return attached;
}

void GameObject::RequestDestroy() {
    destroying = true;
    world->QueueDestroy(*this);
}

} // namespace engine
