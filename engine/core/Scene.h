// A loaded scene: the root objects it owns. The World keeps the active scene and the scene of survivors
// (objects that outlive scene loads); loading another scene deletes everything in the active one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int BuildIndex() const { return buildIndex; }
    const std::string& Name() const { return name; }
    World& GetWorld() const { return *world; }

    GameObject& CreateObject(std::string objectName);
    size_t RootCount() const { return roots.size(); }
    GameObject* Root(size_t index) const { return index < roots.size() ? roots[index].get() : nullptr; }
    // An active object by name anywhere in the scene, or by slash path from one of its roots.
    GameObject* Find(std::string_view nameOrPath) const;

private:
    friend class GameObject;
    friend class World;
    std::unique_ptr<GameObject> Take(GameObject& root);
    void Adopt(std::unique_ptr<GameObject> root);

    World* world;
    int buildIndex;
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
};

} // namespace engine
