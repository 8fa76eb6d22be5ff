// A list of listeners that a widget calls when something happens (a click, the end of an edit, a particle's
// arrival). AddListener returns an id for RemoveListener. Invoke calls the listeners present when it starts,
// in the order they were added; a listener may add or remove listeners (also itself) meanwhile. Listeners
// that touch objects must check their handles: the event does not know what they capture.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        entries.push_back(Entry{nextId, std::make_shared<Listener>(std::move(listener))});
        return nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries.clear(); }
    size_t ListenerCount() const { return entries.size(); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = entries;
        for (const auto& entry : snapshot) {
            if (IsStillListed(entry.id) && *entry.call) {
                (*entry.call)(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> call;
    };
    bool IsStillListed(int id) const {
        for (const auto& entry : entries) {
            if (entry.id == id) {
                return true;
            }
        }
        return false;
    }
    std::vector<Entry> entries;
    int nextId = 1;
};

} // namespace engine
