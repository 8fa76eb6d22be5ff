// A named node of a scene: it owns its transform, its components and its children. Scenes own their root
// objects. Objects are made with GameObject::Create (in the active scene) or CreateChild, and removed with
// Object::Destroy, which takes effect at the end of the frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    // A new root object in the world's active scene, or a child of `parent`.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    // The first active object with this name, or at this slash-separated path from a root ("Canvas/Panel").
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene* GetScene() const { return scene; }
    World& GetWorld() const { return *world; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    GameObject* Parent() const { return parent; }
    size_t ChildCount() const { return children.size(); }
    GameObject* Child(size_t index) const {
        return index < children.size() ? children[index].get() : nullptr;
    }
    GameObject* FindChild(std::string_view path) const;
    GameObject& CreateChild(std::string childName);
    // Moves this object under `newParent` (nullptr: a root of its scene). Keeps the world pose unless told
    // not to.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Moves this object (its root, if it is a child) into the scene that outlives scene loads.
    void SurviveSceneLoads();

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

protected:
    void RequestDestroy() override;

private:
    friend class Scene;
    friend class World;
    friend class Component;
    GameObject(World& world, Scene* scene, std::string name);

    Component& Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy();
    void SetSceneRecursive(Scene* newScene);

    World* world;
    Scene* scene;
    std::string name;
    Transform transform{*this};
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
};

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->frameHooks = FrameHooksOf<T>();
    return static_cast<T&>(Attach(std::move(component)));
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& component : components) {
        if constexpr (std::is_final_v<T>) {
            // A final type matches only itself: one comparison instead of a walk of the class graph.
            const Component& held = *component;
            if (typeid(held) == typeid(T)) {
                return static_cast<T*>(component.get());
            }
        } else if (auto* found = dynamic_cast<T*>(component.get())) {
            return found;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            found.push_back(match);
        }
    }
    return found;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy) {
        return found;
    }
    for (T* own : GetComponents<T>()) {
        found.push_back(own);
    }
    for (const auto& child : children) {
        for (T* below : child->GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(below);
        }
    }
    return found;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* at = this; at != nullptr; at = at->parent) {
        if (T* found = at->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace engine
