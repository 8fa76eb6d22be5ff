// Puts pictures on the GPU before anything draws them, on a frame of the caller's choosing: the splash shows
// its first frame from a small atlas of its own, then uploads the interface's big atlas on a later frame,
// while its loading bar runs, so the first screen that draws from it does not pay for the upload.
//
// A component: add it, hand it the textures (shared with their caches), and it uploads them into the world's
// renderer (Renderer::Current) on its object's `afterFrames`-th update past the first, then disables itself.
// Without a renderer (a headless run) there is nothing to upload and it only disables itself.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class Texture;

class GpuWarmUp : public Component {
public:
    void Add(std::shared_ptr<Texture> texture);
    // Updates to let pass before the upload; 1: the frame after the first one the component sees.
    int afterFrames = 1;

    // Whether the upload has happened (or there was no renderer to upload into).
    bool Done() const { return done; }

    void OnUpdate() override;

private:
    std::vector<std::shared_ptr<Texture>> textures;
    int updates = 0;
    bool done = false;
};

} // namespace engine
