// Base of all behaviour. A component belongs to one game object, which owns it. The world calls its hooks:
//   OnCreate   once, when the object is first active (at once, or after the scene builder that made it
//   returns) OnEnable   each time it becomes active and enabled;  OnDisable when it stops being so OnStart
//   once, before its first OnUpdate OnUpdate / OnLateUpdate   every frame while active and enabled OnDestroy
//   once, when it is deleted at the end of the frame (only if OnCreate ran) OnPause    when the app goes to
//   the background (true) or comes back (false);  OnQuit before the app exits
// Routines and scheduled calls started by a component belong to it and stop when it is destroyed; routines
// also stop when its object is deactivated.
// Only components whose type overrides OnUpdate or OnLateUpdate are called each frame for it: AddComponent<T>
// reads the overrides of T (FrameHooksOf) and the world keeps a list per hook, so a scene of components that
// only react costs nothing per frame. A type whose override it cannot see (declared private) gets both.
#pragma once

#include "engine/core/ComponentLink.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <functional>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& Owner() const { return *owner; }
    // False only inside the constructor, before AddComponent hands the component its object.
    bool Attached() const { return owner != nullptr; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Lower values run their hooks first within each phase; equal values run in creation order.
    virtual int ExecutionOrder() const { return 0; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool paused) {}
    virtual void OnQuit() {}
    // What this component's OnUpdate / OnLateUpdate waits for, so that a still screen can skip frames (see
    // FrameDemand). Asked only of active components with one of those hooks, after each frame; the default
    // says the next frame is needed. A component that only reacts most of the time says when it needs one:
    // nothing while idle, AtGameTime for a timeout, Now while it animates.
    virtual void DemandFrames(FrameDemand& demand) const;

    // Runs the routine up to its first wait at once, then once per frame as its waits allow.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Calls `call` once after `seconds` (game time, or real time when `realTime`); returns an id for
    // cancelling.
    int Schedule(float seconds, std::function<void()> call, bool realTime = false);
    void CancelScheduled(int id);
    void CancelAllScheduled();
    bool HasScheduled() const;

protected:
    void RequestDestroy() override;

private:
    friend class GameObject;
    friend class World;
    friend class ComponentList;
    GameObject* owner = nullptr;
    std::array<ComponentLink, static_cast<size_t>(HookList::Count)> links;
    size_t pendingIndex = 0; // place in the world's list of components to add, while there
    int hookOrder = 0;       // ExecutionOrder() when the world added it
    uint8_t frameHooks = FRAME_HOOKS_ALL;
    unsigned long long sequence = 0;
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool enabledState = false; // OnEnable ran and OnDisable has not since
};

// The every-frame hooks T overrides (both, where the override is out of sight).
template <class T> constexpr uint8_t FrameHooksOf() {
    uint8_t hooks = 0;
    if constexpr (requires { &T::OnUpdate; }) {
        hooks |= std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()> ? 0 : FRAME_HOOK_UPDATE;
    } else {
        hooks |= FRAME_HOOK_UPDATE;
    }
    if constexpr (requires { &T::OnLateUpdate; }) {
        hooks |=
            std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()> ? 0 : FRAME_HOOK_LATE_UPDATE;
    } else {
        hooks |= FRAME_HOOK_LATE_UPDATE;
    }
    return hooks;
}

} // namespace engine
