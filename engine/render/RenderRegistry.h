// Everything of one world that takes part in drawing: renderables, cameras and lights register themselves
// here while they exist (from their constructors), so the renderer finds them without walking the scene.
#pragma once

#include "engine/core/WorldService.h"

#include <vector>

namespace engine {

class Camera;
class Light;
class Renderable;

class RenderRegistry final : public WorldService {
public:
    void Add(Renderable* renderable) { Insert(renderables, renderable); }
    void Remove(Renderable* renderable) { Erase(renderables, renderable); }
    void Add(Camera* camera) { Insert(cameras, camera); }
    void Remove(Camera* camera) { Erase(cameras, camera); }
    void Add(Light* light) { Insert(lights, light); }
    void Remove(Light* light) { Erase(lights, light); }

    const std::vector<Renderable*>& Renderables() const { return renderables; }
    const std::vector<Camera*>& Cameras() const { return cameras; }
    const std::vector<Light*>& Lights() const { return lights; }

private:
    template <class T> static void Insert(std::vector<T*>& list, T* item) { list.push_back(item); }
    template <class T> static void Erase(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); // keeps creation order
                return;
            }
        }
    }

    std::vector<Renderable*> renderables;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
};

} // namespace engine
