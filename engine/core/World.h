// The world: everything one running game has. It owns the scenes (and through them every object), the clock,
// the routine and call schedulers, the main-thread queue, the scene manager and the per-world services, and
// it runs one frame at a time in this order:
//   scene switch -> main-thread work (web completions) -> routines, scheduled calls, timed destruction
//   -> services(AfterRoutines) -> OnStart for new components -> OnUpdate -> services(AfterUpdate: tweens)
//   -> OnLateUpdate -> services(AfterLateUpdate) -> deferred destruction
// Rendering and the EndOfFrame services (settings flush) are run by the app after Step().
// One world is current at a time (the last one made); static helpers such as Time and GameObject::Create use
// it.
#pragma once

#include "engine/core/CallScheduler.h"
#include "engine/core/Clock.h"
#include "engine/core/ComponentList.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Handle.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WorldService.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    Clock& GetClock() { return clock; }
    RoutineScheduler& Routines() { return routines; }
    CallScheduler& Calls() { return calls; }
    MainThreadQueue& MainThread() { return mainThread; }
    SceneManager& Scenes() { return scenes; }
    Scene& ActiveScene() { return *activeScene; }
    Scene& SurvivorScene() { return *survivorScene; }

    template <class T> T& Service();
    template <class T> T* FindService() const;

    // One frame of `realDelta` seconds (see the order above).
    void Step(double realDelta);
    void TickServices(FramePhase phase);
    void BroadcastPause(bool paused);
    // Tells every component and service that the app is about to exit.
    void BroadcastQuit();
    // Tells every service that a scene switch is complete (WorldService::OnSceneLoaded).
    void NotifySceneLoaded();
    // When the next frame is needed, asked after a frame (see FrameDemand): a scene switch, main-thread work,
    // components about to start or be destroyed need it at once; timed waits, scheduled calls and timed
    // destruction when they fall due; components with a frame hook and the services say for themselves.
    FrameDemand DemandFrames(bool explain = false);
    // Ambient motion may come to rest: the frames asked for since FrameDemand::AMBIENT_REST_SECONDS of real
    // time were all ambient, and no input arrived meanwhile. Decided at the start of each step, from the
    // demands the app asked for (only a window that sleeps on still screens asks: elsewhere never).
    bool AmbientResting() const { return ambientResting; }
    // Input arrived (fed by Input): ambient motion wakes at the next step.
    void NoteInput() { inputSinceStep = true; }

    // While a build scope is open, OnCreate and OnEnable of new components wait until the outermost scope
    // closes, so a builder can set every field before any hook runs.
    class BuildScope {
    public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World* world;
    };

    void DestroyLater(Object* object, float seconds);

    // Hooks used by GameObject and Component.
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void QueueDestroy(Object& object);
    Scene& ReplaceActiveScene(int buildIndex, std::string name);

    // Counters of change, for systems that skip work while nothing they read changed (the UI's layout pass):
    // ChangeStamp moves with every transform, hierarchy, activation, component and destruction change and
    // with whatever a system notes itself; StructureStamp only with the hierarchy, activation, components and
    // destruction.
    unsigned long long ChangeStamp() const { return changeStamp; }
    unsigned long long StructureStamp() const { return structureStamp; }
    // UiStamp moves only with what a canvas draws: the structure changes, UI elements' transforms and
    // rectangles, and what graphics, canvases and canvas groups note (NoteUiChange); a 3D object moving
    // leaves it alone, so the UI renderer keeps each canvas's geometry while the UI stands still.
    unsigned long long UiStamp() const { return uiStamp; }
    void NoteChange() { ++changeStamp; }
    void NoteUiChange() {
        ++uiStamp;
        ++changeStamp;
    }
    void NoteStructureChange() {
        ++structureStamp;
        ++uiStamp;
        ++changeStamp;
    }
    size_t ComponentCount() const { return all.Size() + pendingCount; }
    // How many components the world calls each frame for OnUpdate and OnLateUpdate (for tests and
    // benchmarks).
    size_t UpdatingCount() const { return update.Size(); }
    size_t LateUpdatingCount() const { return lateUpdate.Size(); }

private:
    void ActivateIfReady(Component& component);
    void Deactivate(Component& component);
    void MergePendingComponents();
    void RunStartPass();
    template <class Hook> void RunPass(ComponentList& list, Hook hook);
    void FlushDestroyed();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RunDestroyHooks(GameObject& object);
    void Forget(Component& component);
    void DestroyScene(Scene& scene);
    WorldService& AddService(size_t slot, std::unique_ptr<WorldService> service);
    // Each service type gets a small number on first use, the same in every world: Service<T>() is an index,
    // not a search (the input, screen and path facades ask for theirs many times a frame).
    static size_t NextServiceSlot();
    template <class T> static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }

    Clock clock;
    bool asked = false;       // DemandFrames was asked since the world began
    bool ambientOnly = false; // the last demand was ambient motion or nothing
    bool inputSinceStep = false;
    bool ambientResting = false;
    double lastBusy = 0.0; // real time of the last input or non-ambient demand
    RoutineScheduler routines;
    CallScheduler calls;
    MainThreadQueue mainThread;
    SceneManager scenes{*this};
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> survivorScene;

    // Ordered by (ExecutionOrder, creation); components join them at the next merge (the start of the hooks).
    ComponentList all{HookList::All};
    ComponentList start{HookList::Start};
    ComponentList update{HookList::Update};
    ComponentList lateUpdate{HookList::LateUpdate};
    std::vector<Component*> pendingAdd; // null where one was destroyed before it joined
    size_t pendingCount = 0;
    unsigned long long nextSequence = 1;
    unsigned long long changeStamp = 1;
    unsigned long long structureStamp = 1;
    unsigned long long uiStamp = 1;

    int buildDepth = 0;
    std::vector<Handle<Component>> deferredActivation;
    std::vector<Handle<Object>> destroyQueue;
    struct TimedDestroy {
        Handle<Object> target;
        double due;
    };
    std::vector<TimedDestroy> timedDestroy;

    std::vector<std::unique_ptr<WorldService>> services; // by slot, null where a type has none here
    std::vector<WorldService*> serviceOrder;             // tick order
    std::vector<WorldService*> creationOrder;            // torn down in reverse
    World* previous = nullptr;
};

template <class T> T& World::Service() {
    const size_t slot = ServiceSlot<T>();
    if (slot < services.size() && services[slot] != nullptr) {
        return static_cast<T&>(*services[slot]);
    }
    return static_cast<T&>(AddService(slot, std::make_unique<T>()));
}

template <class T> T* World::FindService() const {
    const size_t slot = ServiceSlot<T>();
    return slot < services.size() ? static_cast<T*>(services[slot].get()) : nullptr;
}

} // namespace engine
