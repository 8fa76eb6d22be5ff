// Base of components that exist once and outlive scene loads (UI manager, alert manager, zip manager ...).
// The first one created keeps the instance and survives scene loads; a later copy destroys its whole object.
// Instance() makes one on demand, on a new object named after the type. The instance is the current world's:
// another world has its own.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/core/WorldInstance.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace game {

template <class T> class Singleton : public engine::Component {
public:
    static bool HasInstance() { return WorldInstance<T>::Get() != nullptr; }

    static T& Instance() {
        engine::Handle<T>& instance = Held();
        if (!instance) {
            engine::GameObject& go = engine::GameObject::Create(TypeName());
            T& made = go.AddComponent<T>();
            if (!instance) {
                instance = &made; // its creation step waits for a build scope to close; it will find itself
            }
        }
        return *instance.Get();
    }

protected:
    void OnCreate() override {
        engine::Handle<T>& instance = Held();
        if (instance && instance.Get() != static_cast<T*>(this)) {
            engine::Object::Destroy(&Owner());
            return;
        }
        instance = static_cast<T*>(this);
        Owner().SurviveSceneLoads();
    }

    void OnDestroy() override {
        if (Held().Get() == static_cast<T*>(this)) {
            Held().Reset();
        }
    }

    // True when this component is the live instance (a copy that destroyed itself is not).
    bool IsInstance() const { return Held().Get() == static_cast<const T*>(this); }

private:
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

    static engine::Handle<T>& Held() { return WorldInstance<T>::Held(engine::World::Current()); }
};

} // namespace game
