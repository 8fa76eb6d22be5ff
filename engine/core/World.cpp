/*
 * Drives components through their life and runs the frame around them. An attached component waits
 * in pendingAdd, gets OnCreate and OnEnable as soon as it is active and no build scope is open,
 * and joins the hook lists at the next merge, where OnStart precedes its first OnUpdate. The flags
 * created, enabledState, started and destroying record how far it has come and keep hooks from
 * running twice. Destruction is queued through handles and carried out at the end of a step, with
 * Forget removing the component from the lists and schedulers before it is freed.
 */
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {
World* current = nullptr;
}

World::World()
    : activeScene(std::make_unique<Scene>(*this, -1, "Untitled")),
      survivorScene(std::make_unique<Scene>(*this, -2, "Survivors")), previous(current) {
    current = this;
}

World::~World() {
    // If another world is current by now, that one stays current afterwards; otherwise the world
    // that was current before this one comes back.
    World* restore = current == this ? previous : current;
    current = this; // hooks that run during teardown still see this world
    // No worker may still be reading for this world once its services start to go.
    scenes.AbandonLoads();
    // Objects go before services, because their OnDisable and OnDestroy hooks may still ask for a
    // service. The flush then handles whatever those hooks queued.
    DestroyScene(*activeScene);
    DestroyScene(*survivorScene);
    FlushDestroyed();
    serviceOrder.clear();
    // Newest first: a service may use the ones that existed when it was made until it is gone.
    for (size_t i = creationOrder.size(); i-- > 0;) {
        for (size_t slot = 0; slot < services.size(); ++slot) {
            if (services[slot].get() == creationOrder[i]) {
                // The slot is emptied before the service is destroyed, so FindService returns null
                // during its destructor instead of a half-destroyed object.
                std::unique_ptr<WorldService> gone = std::move(services[slot]);
                gone.reset();
                break;
            }
        }
    }
    creationOrder.clear();
    services.clear();
    current = restore;
}

World& World::Current() {
    ENGINE_CHECK(current != nullptr,
                 "World::Current() was called with no world: make an engine::World (or an App) first.");
    return *current;
}
bool World::HasCurrent() {
    return current != nullptr;
}

size_t World::NextServiceSlot() {
    static size_t next = 0; // a numbering of types, not state: every world numbers them alike
    return next++;
}

WorldService& World::AddService(size_t slot, std::unique_ptr<WorldService> service) {
    WorldService& added = *service;
    // Slots are numbered across all service types, so there can be gaps: adding slot 5 to a list
    // of 2 grows it to 6 and leaves slots 2 to 4 null.
    if (services.size() <= slot) {
        services.resize(slot + 1);
    }
    services[slot] = std::move(service);
    serviceOrder.push_back(&added);
    creationOrder.push_back(&added);
    // The sort is stable, so services with the same TickOrder tick in the order they were created.
    std::stable_sort(serviceOrder.begin(), serviceOrder.end(),
                     [](WorldService* a, WorldService* b) { return a->TickOrder() < b->TickOrder(); });
    return added;
}

void World::TickServices(FramePhase phase) {
    for (size_t i = 0; i < serviceOrder.size(); ++i) { // a service may create another while ticking
        serviceOrder[i]->Tick(phase);
    }
}

void World::Step(double realDelta) {
    World* saved = current;
    current = this;
    clock.Advance(realDelta);
    // Until DemandFrames has been asked once, each step counts as busy, so ambient motion cannot
    // rest in a run that never asks. After that, only input or a demand that was not ambient moves
    // lastBusy forward.
    if (inputSinceStep || !asked || !ambientOnly) {
        inputSinceStep = false;
        lastBusy = clock.RealTime();
    }
    ambientResting = asked && ambientOnly && clock.RealTime() - lastBusy >= FrameDemand::AMBIENT_REST_SECONDS;
    scenes.ProcessPending();
    mainThread.Drain();

    routines.Tick();
    calls.Tick(clock.GameTime(), clock.RealTime());
    for (auto& timed : timedDestroy) {
        if (timed.target && clock.GameTime() >= timed.due) {
            Object::Destroy(timed.target.Get());
            // An empty handle marks the entry as done. The sweep below removes it together with
            // entries whose object was destroyed some other way.
            timed.target.Reset();
        }
    }
    std::erase_if(timedDestroy, [](const TimedDestroy& t) { return !t.target; });
    TickServices(FramePhase::AfterRoutines);

    // Merging here lets components attached by routines, scheduled calls or the services just
    // ticked start and update in this same frame. Those attached later, from OnStart onwards, wait
    // in pendingAdd for the next merge.
    MergePendingComponents();
    RunStartPass();
    RunPass(update, [](Component& c) { c.OnUpdate(); });
    TickServices(FramePhase::AfterUpdate);
    RunPass(lateUpdate, [](Component& c) { c.OnLateUpdate(); });
    TickServices(FramePhase::AfterLateUpdate);
    FlushDestroyed();
    current = saved;
}

FrameDemand World::DemandFrames(bool explain) {
    World* saved = current;
    current = this;
    FrameDemand demand(clock.GameTime(), clock.RealTime(), clock.TimeScale(), explain);
    // A lambda, so that its early returns still reach the lines below it, which record the answer
    // for the next Step and restore the current world.
    auto gather = [&] {
        if (scenes.Busy()) {
            return demand.Now("a scene switch");
        }
        if (!mainThread.Empty()) {
            return demand.Now("work posted to the main thread");
        }
        if (pendingCount > 0 || !destroyQueue.empty()) {
            return demand.Now("components joining or leaving");
        }
        start.ForEach([&](Component& c) {
            // The same conditions as in RunStartPass: a component that is inactive or disabled
            // stays in the start list but cannot start, so it must not keep frames coming.
            if (!demand.Settled() && c.created && c.IsActiveAndEnabled() && !c.destroying) {
                demand.Now("components waiting to start");
            }
        });
        for (const auto& timed : timedDestroy) {
            if (timed.target) {
                demand.AtGameTime(timed.due, "a timed destruction");
            }
        }
        routines.DemandFrames(demand);
        calls.DemandFrames(demand);
        for (size_t i = 0; i < serviceOrder.size() && !demand.Settled(); ++i) {
            serviceOrder[i]->DemandFrames(demand);
        }
        auto ask = [&](Component& c) {
            if (!demand.Settled() && c.started && c.IsActiveAndEnabled() && !c.destroying) {
                c.DemandFrames(demand);
            }
        };
        update.ForEach(ask);
        lateUpdate.ForEach(ask);
    };
    gather();
    asked = true;
    ambientOnly = !demand.Urgent();
    current = saved;
    return demand;
}

void World::BroadcastPause(bool paused) {
    // Brings in components attached since the last step. RunPass still skips those that have not
    // had OnStart, or are inactive or disabled.
    MergePendingComponents();
    RunPass(all, [paused](Component& c) { c.OnPause(paused); });
    for (size_t i = 0; i < serviceOrder.size(); ++i) {
        serviceOrder[i]->OnPause(paused);
    }
}

void World::BroadcastQuit() {
    MergePendingComponents();
    all.ForEach([](Component& c) {
        // Wider than the pause broadcast: inactive, disabled and not yet started components are
        // told too, as long as OnCreate has run.
        if (c.created) {
            c.OnQuit();
        }
    });
    for (size_t i = 0; i < serviceOrder.size(); ++i) {
        serviceOrder[i]->OnQuit();
    }
}

void World::NotifySceneLoaded() {
    for (size_t i = 0; i < serviceOrder.size(); ++i) { // by index: a service may be added meanwhile
        serviceOrder[i]->OnSceneLoaded();
    }
}

World::BuildScope::BuildScope(World& world) : world(&world) {
    ++world.buildDepth;
}

World::BuildScope::~BuildScope() {
    // Only the outermost scope goes on. The depth is already 0 while the hooks below run, so a
    // component they attach outside a scope of its own is activated at once.
    if (--world->buildDepth > 0) {
        return;
    }
    // Hooks may build more objects (opening scopes of their own): take the list as it grows.
    for (size_t i = 0; i < world->deferredActivation.size(); ++i) {
        // The handle is empty if the component was destroyed while it waited. A component may be
        // listed twice, for example attached and then enabled in one scope; the flags in
        // ActivateIfReady make the second visit harmless.
        if (Component* c = world->deferredActivation[i].Get()) {
            world->ActivateIfReady(*c);
        }
    }
    world->deferredActivation.clear();
}

void World::OnComponentAttached(Component& component) {
    NoteStructureChange();
    component.sequence = nextSequence++;
    // Remembers the slot so that Forget can clear it without a search.
    component.pendingIndex = pendingAdd.size();
    pendingAdd.push_back(&component);
    ++pendingCount;
    if (buildDepth > 0) {
        deferredActivation.emplace_back(&component);
    } else {
        ActivateIfReady(component);
    }
}

// Each flag is set before its hook, so a hook that leads back here does not run it again. A
// disabled component on an active object still gets OnCreate, but not OnEnable.
void World::ActivateIfReady(Component& component) {
    GameObject& owner = component.Owner();
    if (!owner.ActiveInHierarchy() || component.destroying) {
        return;
    }
    if (!component.created) {
        component.created = true;
        component.OnCreate();
    }
    // Everything is checked again because OnCreate may have disabled the component, deactivated
    // its object or begun its destruction.
    if (component.enabled && owner.ActiveInHierarchy() && !component.enabledState && !component.destroying) {
        component.enabledState = true;
        component.OnEnable();
    }
}

// enabledState pairs the hooks: OnDisable runs only after an OnEnable, and once for each.
void World::Deactivate(Component& component) {
    if (component.enabledState) {
        component.enabledState = false;
        component.OnDisable();
    }
}

void World::OnActiveChanged(GameObject& object) {
    // The object's own components first, then its children, each in the order they were added.
    NoteStructureChange();
    const bool active = object.ActiveInHierarchy();
    // Goes by index because a hook may add components and so reallocate the vector.
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        if (active) {
            if (buildDepth > 0) {
                deferredActivation.emplace_back(&c);
            } else {
                ActivateIfReady(c);
            }
        } else {
            Deactivate(c);
            // Deactivating the object stops its components' routines; disabling a single
            // component, in OnEnabledChanged, leaves them running.
            routines.StopAll(&c);
        }
    }
}

void World::OnEnabledChanged(Component& component) {
    NoteStructureChange();
    if (component.enabled) {
        if (buildDepth > 0) {
            deferredActivation.emplace_back(&component);
        } else {
            ActivateIfReady(component);
        }
    } else {
        Deactivate(component);
    }
}

void World::MergePendingComponents() {
    if (pendingAdd.empty()) {
        return;
    }
    // Hooks of OnStart may add more; they join at the next merge.
    auto joining = std::move(pendingAdd);
    // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared explicitly.
    pendingAdd.clear();
    pendingCount = 0;
    for (Component* c : joining) {
        if (c == nullptr) {
            continue;
        }
        // Has to be set before the inserts, because the lists are ordered by it.
        c->hookOrder = c->ExecutionOrder();
        all.Insert(*c);
        start.Insert(*c);
        if ((c->frameHooks & FRAME_HOOK_UPDATE) != 0) {
            update.Insert(*c);
        }
        if ((c->frameHooks & FRAME_HOOK_LATE_UPDATE) != 0) {
            lateUpdate.Insert(*c);
        }
    }
}

void World::RunStartPass() {
    start.ForEach([this](Component& c) {
        if (c.created && c.IsActiveAndEnabled() && !c.destroying) {
            c.started = true;
            // Taken off the list before OnStart, so the hook cannot run twice. Components that
            // fail the test stay listed and start in a later frame, once they are active and
            // enabled.
            start.Remove(c);
            c.OnStart();
        }
    });
}

template <class Hook> void World::RunPass(ComponentList& list, Hook hook) {
    list.ForEach([&hook](Component& c) {
        if (c.started && c.IsActiveAndEnabled()) {
            hook(c);
        }
    });
}

void World::QueueDestroy(Object& object) {
    NoteStructureChange();
    // Holds a handle, not a pointer: the object may be deleted along with its parent before the
    // flush.
    destroyQueue.emplace_back(&object);
}

void World::DestroyLater(Object* object, float seconds) {
    // Due in game time: 2.5 seconds asked for at 10.0 falls due at 12.5, and the first step whose
    // clock reaches that destroys the object.
    timedDestroy.push_back(TimedDestroy{Handle<Object>(object), clock.GameTime() + seconds});
}

void World::FlushDestroyed() {
    // OnDestroy hooks may destroy more: keep going until nothing is left.
    while (!destroyQueue.empty()) {
        // The batch is moved out first because hooks append to destroyQueue, which would
        // invalidate a loop over it.
        auto queue = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& handle : queue) {
            Object* object = handle.Get();
            if (object == nullptr) {
                continue; // deleted with its parent
            }
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                DestroyObjectNow(*go);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                DestroyComponentNow(*component);
            }
        }
    }
}

// Has to run before a component is freed: pendingAdd holds plain pointers, and the lists and
// schedulers would otherwise go on calling it.
void World::Forget(Component& component) {
    NoteStructureChange();
    routines.StopAll(&component);
    calls.CancelAll(&component);
    all.Remove(component);
    start.Remove(component);
    update.Remove(component);
    lateUpdate.Remove(component);
    // After a merge pendingIndex is stale and may point at another component's slot, hence the
    // comparison. The slot is nulled, not erased, so the other indices stay right: with three
    // pending, forgetting the second leaves slots 0 and 2 in place and a count of 2.
    if (component.pendingIndex < pendingAdd.size() && pendingAdd[component.pendingIndex] == &component) {
        pendingAdd[component.pendingIndex] = nullptr;
        --pendingCount;
    }
}

// Runs hooks without freeing anything. All components of the object are disabled before the first
// OnDestroy, so none of them is still enabled when a sibling is torn down. Children follow after
// their parent.
void World::RunDestroyHooks(GameObject& object) {
    object.destroying = true;
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        c.destroying = true;
        Deactivate(c);
    }
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        if (c.created) {
            c.created = false; // OnDestroy runs once
            c.OnDestroy();
        }
        Forget(c);
    }
    for (size_t i = 0; i < object.children.size(); ++i) {
        RunDestroyHooks(*object.children[i]);
    }
}

void World::DestroyObjectNow(GameObject& object) {
    Handle<GameObject> alive(&object);
    RunDestroyHooks(object);
    // A hook may already have caused this object to be deleted; touching its members after that
    // would be use after free.
    if (!alive) {
        return;
    }
    std::unique_ptr<GameObject> owned;
    if (GameObject* parent = object.parent) {
        auto& siblings = parent->children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
        if (it != siblings.end()) {
            // Ownership leaves the sibling list before the object is deleted, so the list holds no
            // half-destroyed entry while the destructor runs.
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (object.scene != nullptr) {
        owned = object.scene->Take(object);
    }
    owned.reset();
}

void World::DestroyComponentNow(Component& component) {
    Deactivate(component);
    if (component.created) {
        component.created = false;
        component.OnDestroy();
    }
    Forget(component);
    auto& list = component.owner->components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        // Erasing frees the component, so this comes last and the reference is dead afterwards.
        list.erase(it);
    }
}

void World::DestroyScene(Scene& scene) {
    // Reads the count again each round, since destroy hooks can add or remove roots.
    while (scene.RootCount() > 0) {
        GameObject* root = scene.Root(scene.RootCount() - 1);
        DestroyObjectNow(*root);
    }
}

Scene& World::ReplaceActiveScene(int buildIndex, std::string name) {
    // The old scene stays in place until its objects and everything their hooks queued are gone.
    // Objects in the survivor scene are not part of this teardown.
    DestroyScene(*activeScene);
    FlushDestroyed();
    activeScene = std::make_unique<Scene>(*this, buildIndex, std::move(name));
    return *activeScene;
}

} // namespace engine
