// The CPU side of something the GPU keeps a copy of: a Texture's pixels, a Mesh's streams. The copy belongs
// to the GpuResourceStore of the renderer that drew it: the store makes it on the first draw, makes it again
// after Changed(), and deletes it when this object goes or when the renderer does, whichever comes first.
// So a texture that outlives its renderer (Texture::White(), one held across apps) never holds a GL name of a
// context that is gone: the next renderer uploads it afresh. Render thread only, like every GL call.
#pragma once

#include <vector>

namespace engine {

class GpuResourceStore;

// One store's copy of one resource: the GL names and the version they hold.
struct GpuCopy {
    unsigned long long version = 0; // 0: names made, nothing uploaded yet
    bool mesh = false;
    unsigned names[3] = {0, 0, 0}; // a texture: its name; a mesh: vertex array, vertex and index buffer
};

class GpuResource {
public:
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;

    // Counts the changes the GPU copy must follow; a store copies again when its copy is older.
    unsigned long long Version() const { return version; }
    // Whether some renderer holds a copy right now.
    bool OnGpu() const { return !links.empty(); }

protected:
    GpuResource() = default;
    ~GpuResource(); // every store holding a copy deletes it
    void Changed() { ++version; }

private:
    friend class GpuResourceStore;
    struct Link {
        GpuResourceStore* store;
        GpuCopy* copy; // in the store's table (its address stays put)
    };
    unsigned long long version = 1;
    std::vector<Link> links; // the stores holding a copy: usually none or one, so a draw finds it at once
};

} // namespace engine
