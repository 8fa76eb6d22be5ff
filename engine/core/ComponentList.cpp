/*
 * Links components into one doubly linked list sorted by hookOrder, with a map to the last
 * component of each order so that Insert need not walk the list. A component's hookOrder must not
 * change while it is linked.
 */
#include "engine/core/ComponentList.h"

namespace engine {

void ComponentList::Insert(Component& component) {
    ComponentLink& link = LinkOf(component);
    if (link.linked) {
        return;
    }
    const int order = component.hookOrder;
    Component* after = nullptr;
    // With A at order 0 and B at 5, a new component of order 0 finds 5 as the upper bound, steps
    // back to A and lands between A and B.
    if (auto it = lastOfOrder.upper_bound(order); it != lastOfOrder.begin()) {
        after = std::prev(it)->second;
    }
    Component* before = after != nullptr ? LinkOf(*after).next : head;
    link.prev = after;
    link.next = before;
    link.linked = true;
    (after != nullptr ? LinkOf(*after).next : head) = &component;
    (before != nullptr ? LinkOf(*before).prev : tail) = &component;
    lastOfOrder[order] = &component;
    ++size;
}

void ComponentList::Remove(Component& component) {
    ComponentLink& link = LinkOf(component);
    if (!link.linked) {
        return;
    }
    // The walk under way would visit this component next, so it is moved on to the successor.
    if (cursor == &component) {
        cursor = link.next;
    }
    const int order = component.hookOrder;
    if (auto it = lastOfOrder.find(order); it != lastOfOrder.end() && it->second == &component) {
        // Equal orders are neighbours, so the previous component takes over as last if it shares
        // the order; otherwise the order is no longer present.
        if (link.prev != nullptr && link.prev->hookOrder == order) {
            it->second = link.prev;
        } else {
            lastOfOrder.erase(it);
        }
    }
    (link.prev != nullptr ? LinkOf(*link.prev).next : head) = link.next;
    (link.next != nullptr ? LinkOf(*link.next).prev : tail) = link.prev;
    link = ComponentLink{};
    --size;
}

bool ComponentList::Contains(const Component& component) const {
    return LinkOf(component).linked;
}

} // namespace engine
