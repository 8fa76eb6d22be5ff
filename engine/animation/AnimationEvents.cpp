/*
 * Keeps a process-wide table from event name to handlers, one per component type, and calls them
 * for the components of one object. Add and the lookups share one mutex, while Dispatch runs the
 * handlers after releasing it.
 */
#include "engine/animation/AnimationEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::string type;
    AnimationEvents::Handler handler;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::vector<Entry>, std::less<>> handlers;
};

// Built on first use, so static initialisers in other files can register before this file's own
// statics would exist.
Registry& R() {
    static Registry registry;
    return registry;
}

} // namespace

void AnimationEvents::Add(std::string name, std::string type, Handler handler) {
    Registry& registry = R();
    std::lock_guard lock(registry.mutex);
    auto& list = registry.handlers[std::move(name)];
    for (Entry& entry : list) {
        if (entry.type == type) {
            entry.handler = std::move(handler);
            return;
        }
    }
    list.push_back(Entry{std::move(type), std::move(handler)});
}

bool AnimationEvents::IsRegistered(std::string_view name) {
    Registry& registry = R();
    std::lock_guard lock(registry.mutex);
    return registry.handlers.find(name) != registry.handlers.end();
}

int AnimationEvents::Dispatch(GameObject& object, const AnimationEvent& event) {
    std::vector<Handler> handlers;
    {
        // Handlers are copied out under the lock and called without it; one that registered or
        // dispatched again would otherwise lock the same mutex twice.
        Registry& registry = R();
        std::lock_guard lock(registry.mutex);
        auto it = registry.handlers.find(event.function);
        if (it == registry.handlers.end()) {
            return 0;
        }
        for (const Entry& entry : it->second) {
            handlers.push_back(entry.handler);
        }
    }
    // A handler may add or remove components: walk a copy of the list, by handle.
    std::vector<Handle<Component>> components;
    for (const auto& component : object.Components()) {
        components.emplace_back(component.get());
    }
    int called = 0;
    for (const Handle<Component>& handle : components) {
        for (const Handler& handler : handlers) {
            // Looked up again for each handler, since the one before may have destroyed the
            // component. Handlers return false for components of another type, which are not
            // counted.
            Component* component = handle.Get();
            if (component != nullptr && !component->IsDestroying() && handler(*component, event)) {
                ++called;
            }
        }
    }
    return called;
}

} // namespace engine
