// The GPU copies of the textures and meshes a renderer draws, owned by that renderer (Renderer::Gpu()). The
// CPU objects are shared and may live for the whole process (the Resources cache, Texture::White); their GL
// names live here, so they go with the renderer, while its context is still current (the world, and its
// renderer, go before the platform closes the context). A texture or mesh that goes first takes its copy with
// it. Nothing here asks which context is live: a store only ever sees the one its renderer was attached to.
#pragma once

#include "engine/render/GpuResource.h"

#include <cstddef>
#include <unordered_map>

namespace engine {

class Mesh;
class Texture;

class GpuResourceStore {
public:
    GpuResourceStore() = default;
    ~GpuResourceStore();
    GpuResourceStore(const GpuResourceStore&) = delete;
    GpuResourceStore& operator=(const GpuResourceStore&) = delete;

    // The texture's GL name, uploaded first when this store has no copy or an older one.
    unsigned TextureName(Texture& texture);
    // Binds the mesh's vertex array, uploaded first when needed; false for a mesh with nothing to draw.
    bool BindMesh(Mesh& mesh);

    // The context went (lost, GlContext::Replaced): drops every copy without deleting its names, which died
    // with that context. Each texture and mesh uploads again on its next draw.
    void ForgetAll();

    // How many textures and meshes have a copy here (tests, diagnostics).
    size_t Count() const { return copies.size(); }
    bool Holds(const GpuResource& resource) const { return copies.count(&resource) > 0; }

private:
    friend class GpuResource;
    // The copy of `resource`, made (names, nothing uploaded) on first use.
    GpuCopy& CopyOf(GpuResource& resource, bool mesh);
    // `resource` goes: its copy is deleted.
    void Forget(const GpuResource& resource);
    static void Delete(const GpuCopy& copy);
    // Takes this store out of `resource`'s links.
    void Unlink(const GpuResource& resource);

    std::unordered_map<const GpuResource*, GpuCopy> copies;
};

} // namespace engine
