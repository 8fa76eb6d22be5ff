// What the app writes of its drawn frames as PNG: a screenshot on F12 (into <data>/screenshots, or into the
// dump folder when there is one), every Nth frame with --screenshot-dir DIR [--screenshot-every N], and
// screenshots asked for by code. The app runs it after the renderer drew a frame (overlays included) and
// before the frame is presented, reading the pixels back from the renderer. A world service: a new world
// starts with nothing pending.
#pragma once

#include "engine/core/WorldService.h"

#include <filesystem>
#include <vector>

namespace engine {

class Renderer;

class FrameCapture : public WorldService {
public:
    // Writes the next drawn frame to `file`.
    void RequestScreenshot(std::filesystem::path file);
    // Every `every`-th frame goes to `folder` as frame_000001.png ... (the renderer's frame number); an empty
    // folder stops it.
    void SetFrameDumps(std::filesystem::path folder, int every = 1);

    // After `renderer` drew its frame number `frame`: takes what is due.
    void AfterFrame(Renderer& renderer, long long frame);

private:
    std::vector<std::filesystem::path> pending;
    std::filesystem::path dumpFolder;
    int dumpEvery = 1;
};

} // namespace engine
