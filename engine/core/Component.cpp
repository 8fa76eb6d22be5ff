/*
 * Connects a component to the world of its owning object: routines, scheduled calls, enabling and
 * destruction are all forwarded there with the component as the key. The methods that reach the
 * world follow `owner`, so they must not be called from a constructor, where it is still null.
 */
#include "engine/core/Component.h"

#include "engine/core/FrameDemand.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace engine {

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    // Set before the world is told, so that IsActiveAndEnabled already gives the new answer during
    // the notification.
    enabled = value;
    owner->GetWorld().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroying || !owner->ActiveInHierarchy()) {
        return RoutineHandle(); // like a stopped one: inactive objects run no routines
    }
    return owner->GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
    owner->GetWorld().Routines().Stop(routine.Lock());
}

void Component::StopAllRoutines() {
    owner->GetWorld().Routines().StopAll(this);
}

// Unlike StartRoutine, this does not ask whether the object is active.
int Component::Schedule(float seconds, std::function<void()> call, bool realTime) {
    return owner->GetWorld().Calls().Schedule(*this, seconds, std::move(call), realTime);
}

void Component::CancelScheduled(int id) {
    owner->GetWorld().Calls().Cancel(id);
}

void Component::CancelAllScheduled() {
    owner->GetWorld().Calls().CancelAll(this);
}

bool Component::HasScheduled() const {
    return owner->GetWorld().Calls().HasAny(this);
}

void Component::RequestDestroy() {
    // From here on StartRoutine refuses new routines, though the deletion itself is left to the
    // world's queue.
    destroying = true;
    owner->GetWorld().QueueDestroy(*this);
}

void Component::DemandFrames(FrameDemand& demand) const {
    // The type's name says who keeps the frames coming, in the log of the idle pacing.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates the name with malloc, hence the free below; when it fails, the
    // mangled name is used instead.
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    demand.Now(std::string(status == 0 && name != nullptr ? name : mangled) + " updates every frame");
    std::free(name);
}

} // namespace engine
