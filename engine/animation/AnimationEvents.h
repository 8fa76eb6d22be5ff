// The methods that animation events may call, by name, per component type. A component type registers its
// callable methods once (typically from a static initialiser next to the component, or at start-up):
//
//   AnimationEvents::Register<UFOController>("PlayAudio", &UFOController::PlayAudio);
//   AnimationEvents::Register<UFOController>("GoBack", [](UFOController& ufo, const AnimationEvent&) {
//   ufo.GoBack(); });
//
// When a clip passes an event, its Animator calls every registered method of that name on the components of
// its own object. An event nobody handles is logged once per animator and name.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AnimationEvents {
public:
    using Handler = std::function<bool(Component&, const AnimationEvent&)>;

    template <class T> static void Register(std::string name, void (T::*method)()) {
        Add(std::move(name), typeid(T).name(), [method](Component& component, const AnimationEvent&) {
            auto* target = dynamic_cast<T*>(&component);
            if (target == nullptr) {
                return false;
            }
            (target->*method)();
            return true;
        });
    }
    template <class T>
    static void Register(std::string name, std::function<void(T&, const AnimationEvent&)> call) {
        Add(std::move(name), typeid(T).name(),
            [call = std::move(call)](Component& component, const AnimationEvent& e) {
                auto* target = dynamic_cast<T*>(&component);
                if (target == nullptr) {
                    return false;
                }
                call(*target, e);
                return true;
            });
    }

    // Calls the event's method on every component of `object` that has one; returns how many were called.
    static int Dispatch(class GameObject& object, const AnimationEvent& event);
    static bool IsRegistered(std::string_view name);

private:
    // One handler per (name, type): registering again replaces it.
    static void Add(std::string name, std::string type, Handler handler);
};

} // namespace engine
