// The browser backend: a WebGL2 context (OpenGL ES 3.0) on the page's canvas, its input through emscripten's
// html5 callbacks and the page's visibility as the app's pause. The canvas fills the page; its drawing buffer
// follows the element's size times the device pixel ratio, so text stays sharp on a phone.
//
// The browser owns the loop: RunLoop hands the frame to requestAnimationFrame and returns only in the sense
// that the page keeps running (main never returns; what is on its stack stays alive). Events arrive between
// frames; they are queued and handed to Input at the start of the next frame, in order, like the desktop's.
// The mouse is one finger, and the first finger of a touch screen is the same pointer; Escape is the back
// button; typed characters go to an input field that wants text.
#pragma once

#include "engine/core/AppOptions.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebDataSync.h"
#include "engine/render/RenderSurface.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebPlatform final : public Platform, public RenderSurface {
public:
    // The canvas element of the page (shell.html).
    static constexpr const char* CANVAS = "#canvas";

    // Makes the WebGL2 context; null with `error` set when the browser has none.
    static std::unique_ptr<WebPlatform> Create(const AppOptions& options, std::string& error);
    ~WebPlatform() override;

    bool IsHeadless() const override { return false; }
    bool PollEvents() override;
    double NowSeconds() override;
    void Sleep(double seconds) override {} // the browser paces frames (requestAnimationFrame)
    // Never blocks: answers at once whether anything came in since the last frame (an event, a post to the
    // main thread, a new canvas size). A still page skips its animation frames, drawing nothing, and the
    // canvas keeps showing the last frame drawn.
    bool WaitForEvents(double seconds) override;
    void Wake() override { woken = true; }
    void RunLoop(std::function<bool()> frame) override;

    glm::ivec2 DrawableSize() const override { return drawable; }
    glm::ivec2 WindowSize() const override { return points; }

    // For the html5 callbacks (they run between frames).
    void Queue(std::function<void()> event) { events.push_back(std::move(event)); }
    void SetHidden(bool hidden);
    glm::vec2 ToPixels(double cssX, double cssY) const;
    bool mouseDown = false;
    bool hasPrimaryFinger = false;
    int primaryFinger = -1;

private:
    WebPlatform() = default;
    void UpdateSize();
    void InstallCallbacks();

    int context = 0;
    glm::ivec2 drawable{0, 0};
    glm::ivec2 points{0, 0};
    double pixelRatio = 1.0;
    std::vector<std::function<void()>> events;
    std::function<bool()> loopFrame;
    WebDataSync dataSync;
    bool hidden = false;
    bool paused = false;
    bool woken = false;
};

} // namespace engine
