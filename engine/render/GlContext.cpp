/*
 * Keeps the process-wide record of the current GL context, with the callbacks to run when it is
 * replaced. Created, Replaced and Destroyed write the record and the queries read it. Listeners
 * stay subscribed through a Destroyed, since only Unsubscribe removes them.
 */
#include "engine/render/GlContext.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
bool alive = false;
bool es = false;
unsigned long long replacements = 0;
int nextListener = 1;

struct Listener {
    int id;
    std::function<void()> forget;
};
std::vector<Listener>& Listeners() {
    // Built on first use, so a subscription made during another file's static initialisation finds
    // a constructed list.
    static std::vector<Listener> listeners;
    return listeners;
}
} // namespace

bool GlContext::Alive() {
    return alive;
}
bool GlContext::IsEs() {
    return es;
}
const char* GlContext::ShaderVersionLine() {
    return es ? "#version 300 es\n" : "#version 330 core\n";
}
unsigned long long GlContext::Replacements() {
    return replacements;
}

int GlContext::OnReplaced(std::function<void()> forget) {
    int id = nextListener++;
    Listeners().push_back({id, std::move(forget)});
    return id;
}

void GlContext::Unsubscribe(int id) {
    std::erase_if(Listeners(), [id](const Listener& listener) { return listener.id == id; });
}

void GlContext::Created(bool isEs) {
    alive = true;
    es = isEs;
}

void GlContext::Replaced(bool isEs) {
    alive = true;
    es = isEs;
    ++replacements;
    // A listener may unsubscribe another (a world torn down from inside one): call copies, by id.
    std::vector<int> ids;
    for (const Listener& listener : Listeners()) {
        ids.push_back(listener.id);
    }
    for (int id : ids) {
        for (const Listener& listener : Listeners()) {
            if (listener.id == id) {
                // The copy keeps the callable alive if it unsubscribes itself or adds a listener,
                // which may erase or move the list's entries.
                std::function<void()> forget = listener.forget;
                forget();
                break;
            }
        }
    }
}

void GlContext::Destroyed() {
    alive = false;
}

} // namespace engine
