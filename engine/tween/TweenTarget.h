// What a tween animates, as the tween manager sees it: the object whose life bounds the tween (the tween is
// killed silently, without callbacks, once that object is deleted) and the key that KillAll / CompleteAll
// match. They differ for transforms, whose life is their game object: the tweens of a transform and those of
// a component on the same object are told apart, so stopping an image's colour tweens leaves its scale tweens
// alone.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

struct TweenTarget {
    Handle<Object> life;
    const void* key = nullptr;

    static TweenTarget Of(Object& object) { return {Handle<Object>(&object), &object}; }
    static TweenTarget Of(Transform& transform) {
        return {Handle<Object>(static_cast<Object*>(&transform.Owner())), &transform};
    }
    // Something that is not an object itself but lives as long as `owner` does (a material of a renderer
    // ...).
    static TweenTarget Of(Object& owner, const void* key) { return {Handle<Object>(&owner), key}; }
};

} // namespace engine
