/*
 * Keeps loaded objects in one map under type and path, each stamped with the period of its last
 * use. Find and Keep renew the stamp and Contains leaves it alone. Trim renews it for entries
 * still held, drops the stale ones and moves on to the next period.
 */
#include "engine/io/ResourceCache.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

std::shared_ptr<void> ResourceCache::Find(std::type_index type, const std::string& path) {
    auto it = entries.find({type, path});
    if (it == entries.end()) {
        return nullptr;
    }
    it->second.lastUsed = period;
    return it->second.object;
}

bool ResourceCache::Contains(std::type_index type, const std::string& path) const {
    auto it = entries.find({type, path});
    return it != entries.end() && it->second.object != nullptr;
}

std::shared_ptr<void> ResourceCache::Keep(std::type_index type, const std::string& path,
                                          std::shared_ptr<void> object, InUse inUse) {
    auto [it, added] = entries.try_emplace({type, path});
    // The first object wins: a second one for the same key is let go, and its caller gets the one
    // already cached.
    if (added || it->second.object == nullptr) {
        it->second.object = std::move(object);
        it->second.inUse = std::move(inUse);
    }
    it->second.lastUsed = period;
    return it->second.object;
}

void ResourceCache::Remove(std::type_index type, const std::string& path) {
    entries.erase({type, path});
}

void ResourceCache::RemoveType(std::type_index type) {
    std::erase_if(entries, [&](const auto& item) { return item.first.first == type; });
}

void ResourceCache::OnSceneLoaded() {
    const size_t dropped = Trim();
    if (Log::DebugEnabled()) {
        Log::Debug("Resources after the scene switch: " + std::to_string(entries.size()) + " kept, " +
                   std::to_string(dropped) + " let go.");
    }
}

size_t ResourceCache::Trim() {
    size_t dropped = 0;
    for (auto it = entries.begin(); it != entries.end();) {
        Entry& entry = it->second;
        // The cache's own reference counts as one, so anything above 1 is an outside holder.
        const bool held = entry.object.use_count() > 1 || (entry.inUse && entry.inUse(entry.object.get()));
        if (held) {
            entry.lastUsed = period;
        }
        // An entry last used in period 3 passes the trims of periods 3 and 4 (3 + 1 < 4 is false)
        // and goes in that of period 5.
        if (!held && entry.lastUsed + 1 < period) {
            it = entries.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    ++period;
    return dropped;
}

} // namespace engine
