/*
 * Owns a scene's root objects and looks up active objects among them. A plain name is searched
 * through the whole tree below each root, while a name with a slash picks a root and leaves the
 * rest to FindChild. Take and Adopt pass ownership of a root out of and into the list.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {
namespace {

GameObject* FindActiveByName(GameObject& at, std::string_view name) {
    // An inactive object ends the search of its whole branch. Otherwise the object itself comes
    // before its children, and the first match wins.
    if (!at.ActiveInHierarchy()) {
        return nullptr;
    }
    if (at.Name() == name) {
        return &at;
    }
    for (size_t i = 0; i < at.ChildCount(); ++i) {
        if (GameObject* found = FindActiveByName(*at.Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Scene::Scene(World& world, int buildIndex, std::string name)
    : world(&world), buildIndex(buildIndex), name(std::move(name)) {}

// Defined here because destroying the roots needs the complete GameObject type, which the header
// only declares.
Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string objectName) {
    roots.push_back(std::unique_ptr<GameObject>(new GameObject(*world, this, std::move(objectName))));
    return *roots.back();
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // "Canvas/Panel/Title" gives the root name "Canvas" and the child path "Panel/Title".
        // Roots can share a name, so a failed path moves on to the next one.
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& root : roots) {
            if (root->ActiveInHierarchy() && root->Name() == rootName) {
                GameObject* found = root->FindChild(nameOrPath.substr(slash + 1));
                if (found != nullptr && found->ActiveInHierarchy()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    for (const auto& root : roots) {
        if (GameObject* found = FindActiveByName(*root, nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

std::unique_ptr<GameObject> Scene::Take(GameObject& root) {
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots.end()) {
        return nullptr;
    }
    // Moved out first, so the erase destroys an empty pointer and not the object.
    std::unique_ptr<GameObject> taken = std::move(*it);
    roots.erase(it);
    return taken;
}

void Scene::Adopt(std::unique_ptr<GameObject> root) {
    roots.push_back(std::move(root));
}

} // namespace engine
