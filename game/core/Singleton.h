// Base of components that exist once and outlive scene loads (UI manager, alert manager, zip manager ...).
// The first one created keeps the instance and survives scene loads; a later copy destroys its whole object.
// Instance() makes one on demand, on a new object named after the type.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace game {

template <class T> class Singleton : public engine::Component {
public:
    static bool HasInstance() { return static_cast<bool>(instance); }

    static T& Instance() {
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
        if (instance && instance.Get() != static_cast<T*>(this)) {
            engine::Object::Destroy(&Owner());
            return;
        }
        instance = static_cast<T*>(this);
        Owner().SurviveSceneLoads();
    }

    void OnDestroy() override {
        if (instance.Get() == static_cast<T*>(this)) {
            instance.Reset();
        }
    }

    // True when this component is the live instance (a copy that destroyed itself is not).
    bool IsInstance() const { return instance.Get() == static_cast<const T*>(this); }

private:
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

    static inline engine::Handle<T> instance;
};

} // namespace game
