// A weak reference to a game object or component. It never keeps its target alive and reads as empty once the
// target has been deleted, so it is the only kind of reference that may be kept across frames to something
// the holder does not own.
#pragma once

#include "engine/core/Guard.h"
#include "engine/core/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target != nullptr) {
            token = static_cast<const Object*>(target)->Token();
            pointer = target;
        }
    }
    Handle(T& target) : Handle(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return token && token->target != nullptr ? pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const {
        T* target = Get();
        ENGINE_ASSERT(target != nullptr,
                      "Dereferenced an empty handle: its target was destroyed or never set.");
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        token.reset();
        pointer = nullptr;
    }

private:
    std::shared_ptr<LifeToken> token;
    T* pointer = nullptr; // valid only while token->target is set
};

} // namespace engine
