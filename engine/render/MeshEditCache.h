// Remembers what an edit of a mesh's triangle list made of it, so that the next build of the same mesh for
// the same view repeats the outcome instead of working it out again. The match's view cut (which pieces of
// the combined arena and scenery the camera never shows, which triangles never face it, the near-first order)
// is the same every match of a theme, yet took up to 15 ms of the match's build frame.
//
// An edit may only keep, drop and reorder whole triangles (corners in their order) and rewrite the
// sub-meshes, as MeshOrder's do. What is kept per mesh is its fingerprint (every stream an edit may read, and
// the caller's `context`: a digest of the edit's parameters) and the outcome as triangle numbers of the
// original list, two bytes a triangle: a few tens of kilobytes for a scenery. One entry per name (a later
// build with another fingerprint replaces it); an edit whose outcome is not made of the original triangles is
// not remembered. Main thread; owned by the world, whose scenes come and go.
#pragma once

#include "engine/core/WorldService.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class MeshEditCache : public WorldService {
public:
    // At most this many names are kept; the least recently used goes first.
    static constexpr size_t MAX_ENTRIES = 8;

    // Gives `mesh` the outcome remembered under `name` when its streams and `context` are those it was
    // remembered for (true); otherwise runs `edit` on it and remembers the outcome (false).
    bool Apply(const std::string& name, Mesh& mesh, uint64_t context, const std::function<void(Mesh&)>& edit);

    size_t Count() const { return entries.size(); }
    // How many Apply calls repeated a remembered outcome.
    size_t Repeats() const { return repeats; }
    void Clear() { entries.clear(); }

    // A digest of bytes, for fingerprints and contexts (64-bit FNV-1a over 8-byte words).
    static uint64_t Digest(const void* data, size_t bytes, uint64_t seed = 0);
    template <typename T> static uint64_t Digest(const std::vector<T>& items, uint64_t seed = 0) {
        return Digest(items.data(), items.size() * sizeof(T), seed ^ items.size());
    }

private:
    struct Entry {
        uint64_t fingerprint = 0;
        size_t triangles = 0;           // of the original list
        std::vector<uint16_t> kept;     // the outcome's triangles, by their number in the original list
        std::vector<SubMesh> subMeshes; // the outcome's
        unsigned long long lastUsed = 0;
    };
    static uint64_t Fingerprint(const Mesh& mesh, uint64_t context);
    std::map<std::string, Entry> entries;
    unsigned long long uses = 0;
    size_t repeats = 0;
};

} // namespace engine
