/*
 * Replays a remembered edit of a triangle list when the same input comes back under the same name.
 * Apply fingerprints the mesh before anything touches it. On a match it rebuilds the index list
 * from stored triangle numbers; otherwise it runs the edit and looks each resulting triangle up in
 * a sorted copy of the original list. The use counter stamps entries on both paths, and the lowest
 * stamp decides which entry goes.
 */
#include "engine/render/MeshEditCache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {

namespace {

constexpr uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
constexpr uint64_t FNV_PRIME = 0x100000001b3ull;

// A triangle of the original list by its corners, for finding it again in the outcome (a sorted list: 16
// bytes a triangle while the edit runs, far less than a hash map's nodes).
struct Numbered {
    std::array<uint32_t, 3> corners;
    uint32_t number;
};

} // namespace

uint64_t MeshEditCache::Digest(const void* data, size_t bytes, uint64_t seed) {
    const auto* at = static_cast<const unsigned char*>(data);
    uint64_t hash = FNV_OFFSET ^ seed;
    // Whole words first, then the tail byte by byte: 20 bytes take two word steps and four byte
    // steps. The memcpy lets the data start at any alignment.
    for (; bytes >= sizeof(uint64_t); bytes -= sizeof(uint64_t), at += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, at, sizeof(word));
        hash = (hash ^ word) * FNV_PRIME;
    }
    for (; bytes > 0; --bytes, ++at) {
        hash = (hash ^ *at) * FNV_PRIME;
    }
    return hash;
}

// Each digest seeds the next, so a change in one stream carries through to the final value.
uint64_t MeshEditCache::Fingerprint(const Mesh& mesh, uint64_t context) {
    // Every stream MeshOrder's edits read; the others (UVs, colours ...) cannot change their outcome.
    uint64_t hash = Digest(&context, sizeof(context));
    hash = Digest(mesh.Positions, hash);
    hash = Digest(mesh.Indices, hash);
    hash = Digest(mesh.SubMeshes, hash);
    hash = Digest(mesh.Joints, hash);
    hash = Digest(mesh.Weights, hash);
    return Digest(mesh.OutlineNormals, hash);
}

bool MeshEditCache::Apply(const std::string& name, Mesh& mesh, uint64_t context,
                          const std::function<void(Mesh&)>& edit) {
    const uint64_t fingerprint = Fingerprint(mesh, context);
    const size_t triangles = mesh.TriangleCount();
    auto found = entries.find(name);
    if (found != entries.end() && found->second.fingerprint == fingerprint &&
        found->second.triangles == triangles) {
        Entry& entry = found->second;
        std::vector<uint32_t> indices;
        indices.reserve(entry.kept.size() * 3);
        for (const uint16_t t : entry.kept) {
            // Stored numbers count triangles, not indices: number 5 copies indices 15 to 17.
            indices.insert(indices.end(), mesh.Indices.begin() + t * 3, mesh.Indices.begin() + t * 3 + 3);
        }
        mesh.Indices = std::move(indices);
        mesh.SubMeshes = entry.subMeshes;
        mesh.MarkChanged();
        entry.lastUsed = ++uses;
        ++repeats;
        return true;
    }
    // The stale entry goes before the edit runs, so nothing outdated stays under this name if the
    // new outcome cannot be remembered.
    if (found != entries.end()) {
        entries.erase(found);
    }
    // Triangle numbers must fit 16 bits, so 65536 triangles (0 to 65535) is the limit. Larger
    // meshes are still edited, just not remembered.
    const bool numbered =
        triangles <= std::numeric_limits<uint16_t>::max() + size_t{1} && mesh.Indices.size() == triangles * 3;
    std::vector<Numbered> original;
    if (numbered) {
        original.reserve(triangles);
        for (size_t t = 0; t < triangles; ++t) {
            const uint32_t* at = &mesh.Indices[t * 3];
            original.push_back({{at[0], at[1], at[2]}, static_cast<uint32_t>(t)});
        }
        std::sort(original.begin(), original.end(),
                  [](const Numbered& a, const Numbered& b) { return a.corners < b.corners; });
    }
    edit(mesh);
    // The mesh already holds the edit's outcome here; leaving early only skips remembering it.
    if (!numbered || mesh.Indices.size() % 3 != 0) {
        return false;
    }
    Entry entry;
    entry.fingerprint = fingerprint;
    entry.triangles = triangles;
    entry.kept.reserve(mesh.Indices.size() / 3);
    for (size_t i = 0; i + 3 <= mesh.Indices.size(); i += 3) {
        const std::array<uint32_t, 3> corners{mesh.Indices[i], mesh.Indices[i + 1], mesh.Indices[i + 2]};
        // Among duplicate triangles any match will do, as equal corners replay the same indices.
        auto it = std::lower_bound(
            original.begin(), original.end(), corners,
            [](const Numbered& a, const std::array<uint32_t, 3>& b) { return a.corners < b; });
        if (it == original.end() || it->corners != corners) {
            return false; // a triangle of its own making: nothing to repeat
        }
        entry.kept.push_back(static_cast<uint16_t>(it->number));
    }
    entry.subMeshes = mesh.SubMeshes;
    entry.lastUsed = ++uses;
    entries[name] = std::move(entry);
    // The new entry carries the highest stamp, so the one evicted is an older one.
    if (entries.size() > MAX_ENTRIES) {
        entries.erase(std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        }));
    }
    return false;
}

} // namespace engine
