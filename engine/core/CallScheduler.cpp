/*
 * Keeps a list of delayed one-shot calls, each with an absolute due time on the game or the real
 * clock. Cancelling only marks an entry; Tick runs what is due and is the one place that erases,
 * so calls may schedule and cancel freely while it works.
 */
#include "engine/core/CallScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

int CallScheduler::Schedule(Component& owner, double seconds, std::function<void()> call, bool realTime) {
    const Clock& clock = World::Current().GetClock();
    double now = realTime ? clock.RealTime() : clock.GameTime();
    int id = nextId++;
    entries.push_back(Entry{id, Handle<Component>(&owner), &owner, now + std::max(0.0, seconds), realTime,
                            std::move(call)});
    return id;
}

void CallScheduler::Cancel(int id) {
    for (auto& entry : entries) {
        if (entry.id == id) {
            entry.cancelled = true;
        }
    }
}

// Compares the stored address only and never follows it, so it also matches entries whose handle
// has already gone empty.
void CallScheduler::CancelAll(const Component* owner) {
    for (auto& entry : entries) {
        if (entry.ownerKey == owner) {
            entry.cancelled = true;
        }
    }
}

bool CallScheduler::HasAny(const Component* owner) const {
    return std::any_of(entries.begin(), entries.end(),
                       [owner](const Entry& e) { return e.ownerKey == owner && !e.cancelled; });
}

void CallScheduler::Tick(double gameTime, double realTime) {
    // A call may schedule or cancel others: work on the entries due now by id, leaving new ones for later
    // frames.
    std::vector<int> due;
    for (const auto& entry : entries) {
        if (!entry.cancelled && (entry.realTime ? realTime : gameTime) >= entry.due) {
            due.push_back(entry.id);
        }
    }
    // Due calls run in the order they were scheduled, not by due time. Each is looked up afresh
    // because an earlier call may have grown the vector or cancelled this one.
    for (int id : due) {
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries.end() || it->cancelled) {
            continue;
        }
        it->cancelled = true; // runs once
        if (it->owner) {
            // Moved out before it runs: if the call schedules another, the vector may reallocate
            // and would move the function while it executes.
            auto call = std::move(it->call);
            call();
        }
    }
    std::erase_if(entries, [](const Entry& e) { return e.cancelled || !e.owner; });
}

void CallScheduler::DemandFrames(FrameDemand& demand) const {
    for (const auto& entry : entries) {
        if (entry.cancelled) {
            continue;
        }
        if (!entry.owner) {
            demand.Now("a scheduled call whose owner is gone"); // dropped at the next tick
        } else if (entry.realTime) {
            demand.AtRealTime(entry.due, "a scheduled call on real time");
        } else {
            demand.AtGameTime(entry.due, "a scheduled call on game time");
        }
    }
}

} // namespace engine
