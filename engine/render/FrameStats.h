// What one rendered frame cost: GPU draw calls and triangles (all cameras and overlays), for benchmarks and
// the debug overlay.
#pragma once

namespace engine {

struct FrameStats {
    int drawCalls = 0;         // every call: the cameras' and the overlays' (the UI)
    int uiDrawCalls = 0;       // the overlays' share of drawCalls, the occluders' included
    int occluderDrawCalls = 0; // depth-only draws of what the UI covers, before and between the cameras
    int triangles = 0;
    int cameras = 0;
    int culled = 0;       // renderables skipped as outside every camera's view
    int streamed = 0;     // vertices written to the frame's stream (sprites, particles, trails)
    int earlyFlushes = 0; // the frame handed to a software rasteriser part-way (EarlyFlush)
    long long frame = 0;  // renderer frame number
};

} // namespace engine
