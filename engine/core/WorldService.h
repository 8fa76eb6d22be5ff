// A per-world system with frame work of its own (tweens, settings flush, audio ...). The World creates each
// service on first use (World::Service<T>()), owns it, and ticks it in the phases it asks for.
#pragma once

#include "engine/core/FrameDemand.h"

namespace engine {

enum class FramePhase {
    AfterRoutines,   // after web completions, routines and scheduled calls, before the every-frame hooks
    AfterUpdate,     // after OnUpdate: tweens
    AfterLateUpdate, // after OnLateUpdate, before destruction
    EndOfFrame,      // after destruction and rendering: settings flush
};

class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void Tick(FramePhase phase) {}
    // Services tick in ascending order within a phase.
    virtual int TickOrder() const { return 0; }
    // The app goes to the background (true) or comes back (false); called after the components' OnPause.
    virtual void OnPause(bool paused) {}
    // A scene switch built the new scene and told its listeners: what only the old scene used may go now.
    virtual void OnSceneLoaded() {}
    // Called once before the world is torn down (the app quits), while every object still exists.
    virtual void OnQuit() {}
    // What its Tick waits for, so that a still screen can skip frames (see FrameDemand): a service that
    // animates or polls says so here (tweens while one runs). The default asks for nothing: a service that
    // only reacts to calls needs no frame of its own.
    virtual void DemandFrames(FrameDemand& demand) const {}
};

} // namespace engine
