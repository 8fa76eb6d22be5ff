/*
 * A dying resource has each linked store delete its copy; Forget leaves `links` untouched, so the
 * loop stays valid.
 */
#include "engine/render/GpuResource.h"

#include "engine/render/GpuResourceStore.h"

namespace engine {

GpuResource::~GpuResource() {
    for (const Link& link : links) {
        link.store->Forget(*this);
    }
}

} // namespace engine
