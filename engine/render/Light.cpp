/*
 * Lights join the current world's RenderRegistry when constructed and leave it when destroyed;
 * Active returns the first usable one in the registry's order.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// The pointer is kept so that the destructor leaves the same registry, whichever world is current
// by then.
Light::Light() : registry(&World::Current().Service<RenderRegistry>()) {
    registry->Add(this);
}

Light::~Light() {
    registry->Remove(this);
}

glm::vec3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Active() {
    if (!World::HasCurrent()) {
        return nullptr;
    }
    for (Light* light : World::Current().Service<RenderRegistry>().Lights()) {
        if (light->IsActiveAndEnabled() && !light->IsDestroying()) {
            return light;
        }
    }
    return nullptr;
}

} // namespace engine
