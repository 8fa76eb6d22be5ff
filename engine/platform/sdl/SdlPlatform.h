// The window backend: an SDL2 window (portrait, 540 x 960 points by default or --window WxH, resizable,
// high-DPI aware) with an OpenGL ES 3.0 context (desktop GL 3.3 core when ES cannot be had), its events and
// its clock. It also runs on SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen: EGL on Mesa, no
// display), which the render tests use.
//
// Events become Input (the mouse is one finger, and the first finger of a touch screen is the same pointer;
// Esc and the phone's back key are the back button; typed text while an input field wants it), the app's
// pause and resume (window minimised or focus lost, the phone sending the app to the background) reach every
// component's OnPause through World::BroadcastPause, and closing the window ends the run.
//
// A lost context: on Android SDL makes a new context when the old one did not survive the background and
// says so (SDL_RENDER_DEVICE_RESET); the platform takes the new one and reports GlContext::Replaced, so the
// renderers forget the old names and upload everything again. ReplaceContext does the same by hand (tests
// lose the context on the desktop this way).
#pragma once

#include "engine/core/AppOptions.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSurface.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlPlatform final : public Platform, public RenderSurface {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    // Opens the window and the GL context; null with `error` set when either cannot be had.
    static std::unique_ptr<SdlPlatform> Create(const AppOptions& options, std::string& error);
    ~SdlPlatform() override;

    bool IsHeadless() const override { return false; }
    bool PollEvents() override;
    double NowSeconds() override;
    void Present() override;
    void Sleep(double seconds) override;
    bool WaitForEvents(double seconds) override;
    void Wake() override;

    glm::ivec2 DrawableSize() const override;
    glm::ivec2 WindowSize() const override;
    bool Paused() const { return paused; }
    // Drops the GL context (and every object in it) and makes a new one on the window, as a lost context on
    // a phone does; false (logged, the old context kept) when no new one can be had.
    bool ReplaceContext();
    // "OpenGL ES 3.2 Mesa ... on llvmpipe ...", for the log.
    const std::string& GlDescription() const { return glDescription; }

private:
    SdlPlatform() = default;
    void Handle(const SDL_Event& event);
    void UpdatePause();
    void SyncTextInput();
    // `fresh` is current in place of the lost context.
    void AdoptContext(void* fresh);
    glm::vec2 ToPixels(float x, float y) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool es = true;
    int swapInterval = 1;
    std::string glDescription;
    bool quit = false;
    bool focused = true;
    bool minimized = false;
    bool background = false;
    bool paused = false;
    long long primaryFinger = -1;
    bool hasPrimaryFinger = false;
    bool mouseDown = false;
    bool textInput = false;
    unsigned wakeEvent = 0; // an SDL user event type that only ends a wait
};

} // namespace engine
