// Base of everything the world owns and others may point at: game objects and components.
// Each object carries a shared life token; weak handles (Handle<T>) read it and go empty once the object is
// gone.
#pragma once

#include <memory>

namespace engine {

class Object;

// Shared between an object and the handles that refer to it. `target` is cleared when the object is deleted.
struct LifeToken {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Token() const { return token; }

    // True from the moment destruction was asked for until the object is deleted at the end of the frame.
    bool IsDestroying() const { return destroying; }

    // Deferred destruction of a game object (with its children) or a component; asking twice is harmless.
    static void Destroy(Object* object);
    // Destruction after `seconds` of game time.
    static void Destroy(Object* object, float seconds);

protected:
    friend class World;
    virtual void RequestDestroy() = 0;
    bool destroying = false;

private:
    std::shared_ptr<LifeToken> token;
};

} // namespace engine
