// The window backend: an SDL2 window (portrait, 540 x 960 points by default or --window WxH, resizable,
// high-DPI aware) with an OpenGL ES 3.0 context (desktop GL 3.3 core when ES cannot be had), its events and
// its clock. It also runs on SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen: EGL on Mesa, no
// display), which the render tests use.
//
// Events become Input (the mouse is one finger, and the first finger of a touch screen is the same pointer;
// Esc and the phone's back key are the back button; typed text while an input field wants it), the app's
// pause and resume (window minimised or focus lost, the phone sending the app to the background) reach every
// component's OnPause through World::BroadcastPause, and closing the window ends the run.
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
    // "OpenGL ES 3.2 Mesa ... on llvmpipe ...", for the log.
    const std::string& GlDescription() const { return glDescription; }

private:
    SdlPlatform() = default;
    void Handle(const SDL_Event& event);
    void UpdatePause();
    void SyncTextInput();
    glm::vec2 ToPixels(float x, float y) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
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
