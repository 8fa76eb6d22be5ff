/*
 * Keeps one set of GL names per drawn resource and uploads only when the resource's version
 * differs from the copy's. TextureName and BindMesh both go through CopyOf, which makes the names
 * on first use. The `copies` table and each resource's `links` mirror each other, so whichever
 * side goes first must clear its entry on the other.
 */
#include "engine/render/GpuResourceStore.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace engine {

GpuResourceStore::~GpuResourceStore() {
    for (auto& [resource, copy] : copies) {
        Delete(copy);
        // Without this the resource's destructor would later call Forget on a store that no longer
        // exists.
        Unlink(*resource);
    }
}

void GpuResourceStore::ForgetAll() {
    for (auto& [resource, copy] : copies) {
        Unlink(*resource);
    }
    copies.clear();
}

void GpuResourceStore::Unlink(const GpuResource& resource) {
    std::erase_if(const_cast<GpuResource&>(resource).links,
                  [this](const GpuResource::Link& link) { return link.store == this; });
}

GpuCopy& GpuResourceStore::CopyOf(GpuResource& resource, bool mesh) {
    for (const GpuResource::Link& link : resource.links) {
        if (link.store == this) {
            return *link.copy;
        }
    }
    // References to unordered_map elements survive rehashing, so the pointer kept in the link
    // holds until this entry is erased.
    GpuCopy& copy = copies[&resource];
    copy.mesh = mesh;
    if (mesh) {
        GLuint array = 0;
        GLuint buffers[2] = {0, 0};
        glGenVertexArrays(1, &array);
        glGenBuffers(2, buffers);
        copy.names[0] = array;
        copy.names[1] = buffers[0];
        copy.names[2] = buffers[1];
    } else {
        GLuint name = 0;
        glGenTextures(1, &name);
        copy.names[0] = name;
    }
    resource.links.push_back({this, &copy});
    return copy;
}

unsigned GpuResourceStore::TextureName(Texture& texture) {
    GpuCopy& copy = CopyOf(texture, false);
    // A new copy has version 0 and a resource starts at 1, so the first draw uploads.
    if (copy.version != texture.Version()) {
        texture.Upload(copy.names[0]);
        copy.version = texture.Version();
    }
    return copy.names[0];
}

bool GpuResourceStore::BindMesh(Mesh& mesh) {
    if (mesh.VertexCount() == 0 || mesh.Indices.empty()) {
        return false;
    }
    GpuCopy& copy = CopyOf(mesh, true);
    if (copy.version != mesh.Version()) {
        // The last argument is false on the first upload and true once the buffers have held data.
        mesh.Upload(copy.names[0], copy.names[1], copy.names[2], copy.version != 0);
        copy.version = mesh.Version();
    } else {
        glBindVertexArray(copy.names[0]);
    }
    return true;
}

void GpuResourceStore::Forget(const GpuResource& resource) {
    // The links are left alone here, because the caller is the resource's destructor walking them.
    auto it = copies.find(&resource);
    if (it != copies.end()) {
        Delete(it->second);
        copies.erase(it);
    }
}

void GpuResourceStore::Delete(const GpuCopy& copy) {
    if (copy.mesh) {
        GLuint array = copy.names[0];
        GLuint buffers[2] = {copy.names[1], copy.names[2]};
        glDeleteVertexArrays(1, &array);
        glDeleteBuffers(2, buffers);
    } else {
        GLuint name = copy.names[0];
        glDeleteTextures(1, &name);
    }
}

} // namespace engine
