// The live copy of a component that a world has at most one of (the audio manager, the ad service, the level
// manager, the match controller ...). It is a weak handle kept in the world's services, so it reads as empty
// once its object is gone, and two worlds alive at once (a restart, a test) each see only their own.
// The component registers and forgets itself through Held(its own world); everyone else reads Get().
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/core/WorldService.h"

namespace game {

template <class T> class WorldInstance {
public:
    // The current world's live copy; null with no world or when none is registered. Reading never adds the
    // world's slot, so it is safe while a world is being torn down.
    static T* Get() {
        if (!engine::World::HasCurrent()) {
            return nullptr;
        }
        const Slot* slot = engine::World::Current().FindService<Slot>();
        return slot != nullptr ? slot->instance.Get() : nullptr;
    }

    // The handle `world` keeps, for the component to set when it becomes the live copy and to reset when it
    // goes.
    static engine::Handle<T>& Held(engine::World& world) { return world.Service<Slot>().instance; }

private:
    struct Slot : engine::WorldService {
        engine::Handle<T> instance;
    };
};

} // namespace game
