/*
 * Runs one SDL window with one GL context and turns SDL's event queue into engine input, pause
 * broadcasts and a quit flag. Create builds everything and the destructor undoes it. PollEvents
 * drains the queue through Handle, then refreshes Screen with the current size. Pointer positions
 * pass through ToPixels, and the mouse and the first finger share one pointer by way of mouseDown
 * and hasPrimaryFinger. The focus, minimise and background flags meet in UpdatePause, and both
 * ways of getting a new context end in AdoptContext.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlKeys.h"
#include "engine/render/GlContext.h"
#include "engine/render/Screen.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <epoxy/gl.h>

namespace engine {
namespace {

// "--window 720x1280"; the default portrait size otherwise.
void ParseWindowSize(const AppOptions& options, int& width, int& height) {
    std::string text = options.Extra("window");
    if (text.empty()) {
        return;
    }
    size_t x = text.find('x');
    int w = 0;
    int h = 0;
    // Width is read from the part before the x and height from the part after it, so 720x1280
    // gives 720 and 1280. The npos test comes first because the pointers built from x need a real
    // position; zero, negative and overflowing numbers are refused.
    bool ok = x != std::string::npos && std::from_chars(text.data(), text.data() + x, w).ec == std::errc() &&
              std::from_chars(text.data() + x + 1, text.data() + text.size(), h).ec == std::errc() && w > 0 &&
              h > 0;
    if (!ok) {
        Log::Warning("Ignoring --window '" + text + "': expected WIDTHxHEIGHT.");
        return;
    }
    width = w;
    height = h;
}

// Attributes are SDL-wide and stay set until changed, so each attempt sets profile and version
// anew: 3.0 for ES, 3.3 for desktop core. Returns null on failure with the reason in SDL_GetError;
// on success the new context is also current.
SDL_GLContext TryContext(SDL_Window* window, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(window);
}

} // namespace

// Each failure undoes the steps before it in reverse order, since no SdlPlatform exists yet whose
// destructor could do it.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(const AppOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    ParseWindowSize(options, width, height);

    // These sizes shape the window's pixel format, so they must be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The first context attempt decides the window's pixel format, so ES is asked for before the window
    // exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow("Brello", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window == nullptr) {
        error = std::string("window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    bool es = true;
    SDL_GLContext context = TryContext(window, true);
    if (context == nullptr) {
        // Copied now because the second attempt can overwrite SDL's error text, and the message
        // names both failures.
        std::string esError = SDL_GetError();
        es = false;
        context = TryContext(window, false);
        if (context == nullptr) {
            error =
                "GL context: OpenGL ES 3.0 (" + esError + ") and OpenGL 3.3 core (" + SDL_GetError() + ")";
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
    }
    SDL_GL_MakeCurrent(window, context);
    // Refused by the offscreen driver: then the app's pacing alone keeps the rate. Benchmarks turn it off.
    std::string vsync = options.Extra("vsync", "on");
    if (vsync != "on" && vsync != "off") {
        Log::Warning("Ignoring --vsync '" + vsync + "': expected on or off.");
        vsync = "on";
    }
    SDL_GL_SetSwapInterval(vsync == "off" ? 0 : 1);

    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    platform->window = window;
    platform->context = context;
    platform->es = es;
    // Kept because a replacement context needs the interval set again in AdoptContext.
    platform->swapInterval = vsync == "off" ? 0 : 1;
    GlContext::Created(es);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    platform->glDescription =
        std::string(version != nullptr ? version : "?") + " on " + (renderer != nullptr ? renderer : "?");
    SDL_StopTextInput(); // until an input field asks for text
    platform->wakeEvent = SDL_RegisterEvents(1);
    glm::ivec2 drawable = platform->DrawableSize();
    glm::ivec2 points = platform->WindowSize();
    // Sets the size before the first PollEvents. The last value is pixels per point: a 540-point
    // window with 1080 pixels gives 2.0, and a width of 0 falls back to 1.0.
    Screen::SetSize(drawable.x, drawable.y, points.x > 0 ? static_cast<float>(drawable.x) / points.x : 1.0f);
    Log::Info("Window " + std::to_string(points.x) + "x" + std::to_string(points.y) + " (" +
              std::to_string(drawable.x) + "x" + std::to_string(drawable.y) + " pixels) on the " +
              SDL_GetCurrentVideoDriver() + " video driver, " + platform->glDescription + ".");
    return platform;
}

// GlContext hears of the end while the context still exists; then the context goes before its
// window.
SdlPlatform::~SdlPlatform() {
    GlContext::Destroyed();
    if (context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Subsystems are reference-counted, so SDL is shut down as a whole only when no other user
    // still holds one.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

bool SdlPlatform::ReplaceContext() {
    SDL_GLContext fresh = TryContext(window, es);
    if (fresh == nullptr) {
        Log::Error(std::string("Failed to replace the GL context: ") + SDL_GetError() + ".");
        // The old context has not been deleted, so making it current again lets drawing go on.
        SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
        return false;
    }
    AdoptContext(fresh);
    return true;
}

void SdlPlatform::AdoptContext(void* fresh) {
    if (fresh == nullptr || fresh == context) {
        return;
    }
    if (context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context)); // its objects die with it
    }
    context = fresh;
    // The swap interval applies to the current context, so the new one must be current before it
    // is set.
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    SDL_GL_SetSwapInterval(swapInterval);
    Log::Info("The GL context was replaced: every texture, mesh and shader is uploaded again.");
    GlContext::Replaced(es);
}

glm::ivec2 SdlPlatform::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return glm::ivec2(w, h);
}

glm::ivec2 SdlPlatform::WindowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return glm::ivec2(w, h);
}

// Turns window points with y down into drawable pixels with y up. In a 540x960 window with a
// 1080x1920 drawable both scales are 2, so (100, 60) becomes (200, 1800). A zero-sized side uses
// scale 1 to avoid dividing by zero.
glm::vec2 SdlPlatform::ToPixels(float x, float y) const {
    glm::ivec2 points = WindowSize();
    glm::ivec2 pixels = DrawableSize();
    float sx = points.x > 0 ? static_cast<float>(pixels.x) / points.x : 1.0f;
    float sy = points.y > 0 ? static_cast<float>(pixels.y) / points.y : 1.0f;
    return glm::vec2(x * sx, (static_cast<float>(points.y) - y) * sy);
}

bool SdlPlatform::PollEvents() {
    SyncTextInput();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
    glm::ivec2 drawable = DrawableSize();
    glm::ivec2 points = WindowSize();
    Screen::SetSize(drawable.x, drawable.y, points.x > 0 ? static_cast<float>(drawable.x) / points.x : 1.0f);
    return !quit;
}

// Compares with the last state passed to SDL, so SDL is called only when the wish changes; on a
// phone these calls can show and hide the on-screen keyboard.
void SdlPlatform::SyncTextInput() {
    bool wanted = Input::TextInputActive();
    if (wanted != textInput) {
        textInput = wanted;
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

void SdlPlatform::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        background = true;
        UpdatePause();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        background = false;
        UpdatePause();
        break;
    case SDL_RENDER_DEVICE_RESET: // Android: the context did not survive the background; SDL made a new one
        AdoptContext(SDL_GL_GetCurrentContext());
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized = false;
            break;
        default:
            break;
        }
        UpdatePause();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            mouseDown = true;
            Input::PointerPressed(
                ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            mouseDown = false;
            Input::PointerReleased(
                ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        // While a finger is the pointer, mouse motion would drag it away, so it is dropped.
        if (event.motion.which != SDL_TOUCH_MOUSEID && !hasPrimaryFinger) {
            Input::PointerMoved(
                ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touch positions are 0..1 of the window; the first finger down is the pointer until it lifts.
        glm::ivec2 points = WindowSize();
        glm::vec2 at = ToPixels(event.tfinger.x * static_cast<float>(points.x),
                                event.tfinger.y * static_cast<float>(points.y));
        long long finger = static_cast<long long>(event.tfinger.fingerId);
        // A finger becomes the pointer only when neither another finger nor the mouse holds it.
        // Other fingers match neither branch and are ignored until they touch down anew.
        if (event.type == SDL_FINGERDOWN && !hasPrimaryFinger && !mouseDown) {
            hasPrimaryFinger = true;
            primaryFinger = finger;
            Input::PointerPressed(at);
        } else if (hasPrimaryFinger && finger == primaryFinger) {
            if (event.type == SDL_FINGERUP) {
                hasPrimaryFinger = false;
                Input::PointerReleased(at);
            } else {
                Input::PointerMoved(at);
            }
        }
        break;
    }
    case SDL_KEYDOWN:
        Input::KeyPressed(SdlKeys::FromKeycode(event.key.keysym.sym));
        break;
    case SDL_KEYUP:
        Input::KeyReleased(SdlKeys::FromKeycode(event.key.keysym.sym));
        break;
    case SDL_TEXTINPUT:
        Input::TextEntered(event.text.text);
        break;
    default:
        break;
    }
}

void SdlPlatform::UpdatePause() {
    // One reason is enough, so regaining focus while minimised stays paused. Only a change of the
    // combined result goes further, which keeps the broadcast from being repeated for each reason.
    bool now = background || minimized || !focused;
    if (now == paused) {
        return;
    }
    paused = now;
    if (paused) {
        // Buttons held while the focus goes never report their release: let go of them now.
        if (mouseDown || hasPrimaryFinger) {
            // No event gives a position here, so the last known one is used. Clearing both flags
            // lets the next press start afresh.
            Input::PointerReleased(Input::PointerPosition());
            mouseDown = false;
            hasPrimaryFinger = false;
        }
    }
    Log::Info(paused ? "App paused." : "App resumed.");
    if (World::HasCurrent()) {
        World::Current().BroadcastPause(paused);
    }
}

// Counter ticks divided by ticks per second, measured from an arbitrary start, so only differences
// between two readings mean anything. The frequency is fixed while the system runs, so it is read
// once.
double SdlPlatform::NowSeconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void SdlPlatform::Present() {
    SDL_GL_SwapWindow(window);
}

void SdlPlatform::Sleep(double seconds) {
    if (seconds > 0.0) {
        // The cast cuts to whole milliseconds: 0.0167 seconds sleeps 16 ms, and less than one
        // millisecond becomes a delay of 0.
        SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    }
}

bool SdlPlatform::WaitForEvents(double seconds) {
    // Whole milliseconds, rounded up: waking a little late costs nothing, a busy loop of 0 ms waits would.
    int ms = seconds >= 1.0e6 ? 1000000000 : static_cast<int>(std::ceil(std::max(0.0, seconds) * 1000.0));
    // A null event leaves the queue as it is, so PollEvents still receives what ended the wait.
    // The line above turns 0.0021 seconds into 3 ms and caps long waits at 1000000000 ms, which
    // fits an int.
    return SDL_WaitEventTimeout(nullptr, ms) != 0;
}

void SdlPlatform::Wake() {
    // Both values mean no event type was registered: 0 is the field's start value and the other is
    // what SDL_RegisterEvents returns on failure.
    if (wakeEvent == static_cast<unsigned>(-1) || wakeEvent == 0) {
        return;
    }
    SDL_Event event{};
    event.type = wakeEvent;
    SDL_PushEvent(&event); // thread-safe; PollEvents drops it
}

} // namespace engine
