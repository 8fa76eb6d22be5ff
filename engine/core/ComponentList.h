// One of the world's ordered lists of components: every component, those waiting for OnStart, those with an
// OnUpdate, those with an OnLateUpdate. The list is intrusive (each component carries its links for every
// list), ordered by (execution order, creation), so adding is O(log K) for K distinct execution orders and
// removing is O(1); a frame walks only the components that have the hook. Removal while the list is walked is
// safe: the walk goes on at the removed component's successor. Owned by the World.
#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <map>

namespace engine {

class ComponentList {
public:
    explicit ComponentList(HookList which) : which(which) {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    // After every component of a lower or equal execution order: components are added in creation order.
    void Insert(Component& component);
    void Remove(Component& component);
    bool Contains(const Component& component) const;
    size_t Size() const { return size; }

    // Calls `visit` for each component in order; `visit` may remove components (itself included).
    template <class Visit> void ForEach(Visit visit);

private:
    ComponentLink& LinkOf(Component& component) const;
    const ComponentLink& LinkOf(const Component& component) const;

    HookList which;
    Component* head = nullptr;
    Component* tail = nullptr;
    std::map<int, Component*> lastOfOrder; // the last component of each execution order present
    size_t size = 0;
    Component* cursor = nullptr; // the next component of the walk under way
};

inline ComponentLink& ComponentList::LinkOf(Component& component) const {
    return component.links[static_cast<size_t>(which)];
}

inline const ComponentLink& ComponentList::LinkOf(const Component& component) const {
    return component.links[static_cast<size_t>(which)];
}

template <class Visit> void ComponentList::ForEach(Visit visit) {
    Component* outer = cursor; // a walk inside another walk of the same list
    for (Component* at = head; at != nullptr; at = cursor) {
        cursor = LinkOf(*at).next;
        visit(*at);
    }
    cursor = outer;
}

} // namespace engine
