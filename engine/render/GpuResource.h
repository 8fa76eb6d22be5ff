// The CPU side of something the GPU keeps a copy of: a Texture's pixels, a Mesh's streams. The copy belongs
// to the GpuResourceStore of the renderer that drew it: the store makes it on the first draw, makes it again
// after Changed(), and deletes it when this object goes or when the renderer does, whichever comes first.
// So a texture cached for the whole process (Resources) never holds a GL name of a context that is gone: the
// next renderer uploads it afresh. Render thread only, like every GL call.
#pragma once

#include <vector>

namespace engine {

class GpuResourceStore;

class GpuResource {
public:
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;

    // Counts the changes the GPU copy must follow; a store copies again when its copy is older.
    unsigned long long Version() const { return version; }
    // Whether some renderer holds a copy right now.
    bool OnGpu() const { return !stores.empty(); }

protected:
    GpuResource() = default;
    ~GpuResource(); // every store holding a copy deletes it
    void Changed() { ++version; }

private:
    friend class GpuResourceStore;
    unsigned long long version = 1;
    std::vector<GpuResourceStore*> stores; // usually none or one
};

} // namespace engine
