// The loaded resources of one world (see Resources): (type, normalised path) -> the shared object, so every
// caller in the world shares one copy. Resources' static calls reach the current world's cache; the loaders
// themselves are code and stay process-wide. Main thread only: a background load reads into a list of its
// own, and the main thread hands that list over (Resources::Keep).
//
// Trimming: after each scene switch (OnSceneLoaded) an entry goes when nothing outside the cache holds it
// (nor, through the type's in-use test, any of its parts: a model's meshes and materials) and it was neither
// loaded, looked up nor held since the switch before. So what the shown scene uses stays, what the scene
// before it used survives one switch (going from Home to the shop and back decodes nothing again), and what
// older scenes used is let go.
#pragma once

#include "engine/core/WorldService.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

class ResourceCache : public WorldService {
public:
    // Whether something outside the cache still holds a part of the object (its own count aside).
    using InUse = std::function<bool(const void* object)>;

    // The cached object, or null; a hit counts as a use.
    std::shared_ptr<void> Find(std::type_index type, const std::string& path);
    bool Contains(std::type_index type, const std::string& path) const;
    // Keeps `object` unless one is cached already; returns the one kept.
    std::shared_ptr<void> Keep(std::type_index type, const std::string& path, std::shared_ptr<void> object,
                               InUse inUse);
    void Remove(std::type_index type, const std::string& path);
    void RemoveType(std::type_index type);
    void Clear() { entries.clear(); }
    size_t Count() const { return entries.size(); }

    // Drops what is unused by the rule above and starts a new period; returns how many went.
    size_t Trim();
    void OnSceneLoaded() override;

private:
    struct Entry {
        std::shared_ptr<void> object;
        InUse inUse;
        unsigned long long lastUsed = 0; // the period of the last load, hit or hold
    };
    std::map<std::pair<std::type_index, std::string>, Entry> entries;
    unsigned long long period = 0; // counts the trims
};

} // namespace engine
