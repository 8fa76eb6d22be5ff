// When to hand the first part of a frame to the rasteriser before the frame is complete. On a software
// rasteriser (Mesa's llvmpipe, SwiftShader) the drawing thread bins every triangle of the frame into screen
// tiles, and the driver's worker threads only rasterise the tiles once the frame is flushed, at the swap:
// binning and rasterising take turns, and the workers wait through the whole binning. One flush once a part
// of the frame is binned lets them rasterise that part while the drawing thread bins the rest.
//
// A GPU gains nothing from it, and a tiling one (the phones') pays for it: it stores its tiles and loads them
// back. So it is only used where the driver's renderer string names a CPU rasteriser. The Renderer owns one
// and asks it after each draw; the split point follows the last frame's scene triangles.
#pragma once

#include <string_view>

namespace engine {

class EarlyFlush {
public:
    // The part of the last frame's scene triangles after which the frame is flushed once.
    static constexpr float PART = 0.3f;
    // Frames whose part would be smaller than this are not split.
    static constexpr int MIN_TRIANGLES = 2000;

    // Whether `renderer` (GL_RENDERER) is a rasteriser running on the CPU.
    static bool IsSoftwareRasterizer(std::string_view renderer);

    // auto: only on a software rasteriser (the default); on, off: always, never (to measure it).
    enum class Mode { Auto, On, Off };

    void SetEnabled(bool on) { enabled = on; }
    bool Enabled() const { return enabled; }
    // A new frame; `lastSceneTriangles` is what the cameras drew last frame.
    void BeginFrame(int lastSceneTriangles);
    // After a draw: true when the frame should be flushed now (once a frame at most).
    bool Due(int trianglesSoFar);

private:
    bool enabled = false;
    bool done = true;
    int threshold = 0;
};

} // namespace engine
