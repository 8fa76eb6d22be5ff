#include "engine/render/GpuResource.h"

#include "engine/render/GpuResourceStore.h"

namespace engine {

GpuResource::~GpuResource() {
    for (GpuResourceStore* store : stores) {
        store->Forget(*this);
    }
}

} // namespace engine
