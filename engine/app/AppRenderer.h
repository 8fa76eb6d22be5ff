// Hooks a renderer into an app with a window: makes the world's Renderer (and the registries it draws from),
// attaches it to the platform's GL surface, reads the engine's screenshot options (--screenshot-dir,
// --screenshot-every) into the world's FrameCapture, and sets the app's frame renderer to draw, then capture.
// Headless apps get none, and everything else (renderables, particles, animation) runs the same without it.
#pragma once

namespace engine {

class App;
class Renderer;

class AppRenderer {
public:
    // The world's renderer, or null for a headless app (or a window without GL, logged).
    static Renderer* Install(App& app);
};

} // namespace engine
