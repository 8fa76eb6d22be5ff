/*
 * Holds textures until a chosen update, then uploads them in one go and disables itself, so the
 * work happens once. Textures added after that are not uploaded.
 */
#include "engine/app/GpuWarmUp.h"

#include "engine/core/Log.h"
#include "engine/diagnostics/ProcessStats.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cstdio>

namespace engine {

void GpuWarmUp::Add(std::shared_ptr<Texture> texture) {
    if (texture) {
        textures.push_back(std::move(texture));
    }
}

void GpuWarmUp::OnUpdate() {
    // With `afterFrames` at 1, the first update compares 0 < 1 and waits; the second compares 1 <
    // 1 and goes on.
    if (done || updates++ < afterFrames) {
        return;
    }
    done = true;
    SetEnabled(false);
    Renderer* renderer = Renderer::Current();
    if (renderer == nullptr) {
        return;
    }
    double start = ProcessStats::SinceInitMs();
    for (const std::shared_ptr<Texture>& texture : textures) {
        renderer->Gpu().TextureName(*texture);
    }
    char text[128];
    std::snprintf(text, sizeof(text), "Uploaded %zu picture(s) ahead of their first draw in %.0f ms.",
                  textures.size(), ProcessStats::SinceInitMs() - start);
    Log::Info(text);
    textures.clear(); // the caches keep them
}

} // namespace engine
