/*
 * Ties each object's life token to its lifetime and routes destruction requests: immediate ones go
 * to RequestDestroy once, delayed ones to the current world.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

Object::Object() : token(std::make_shared<LifeToken>()) {
    token->target = this;
}

Object::~Object() {
    token->target = nullptr;
}

void Object::Destroy(Object* object) {
    if (object != nullptr && !object->destroying) {
        object->RequestDestroy();
    }
}

void Object::Destroy(Object* object, float seconds) {
    if (object == nullptr) {
        return;
    }
    // Zero or negative delays take the immediate path.
    if (seconds <= 0.0f) {
        Destroy(object);
        return;
    }
    World::Current().DestroyLater(object, seconds);
}

} // namespace engine
