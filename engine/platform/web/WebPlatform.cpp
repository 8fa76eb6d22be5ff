#include "engine/platform/web/WebPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/web/WebKeys.h"
#include "engine/render/GlContext.h"
#include "engine/render/Screen.h"

#include <GLES3/gl3.h>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace engine {
namespace {

WebPlatform* Self(void* user) {
    return static_cast<WebPlatform*>(user);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    WebPlatform& self = *Self(user);
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return EM_FALSE;
    }
    glm::vec2 at = self.ToPixels(event->targetX, event->targetY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (!self.hasPrimaryFinger) {
            self.mouseDown = true;
            self.Queue([at] { Input::PointerPressed(at); });
        }
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (self.mouseDown) {
            self.mouseDown = false;
            self.Queue([at] { Input::PointerReleased(at); });
        }
        break;
    default:
        if (!self.hasPrimaryFinger) {
            self.Queue([at] { Input::PointerMoved(at); });
        }
        break;
    }
    return EM_TRUE;
}

// The first finger down is the pointer until it lifts; the others are ignored. Handled touches are not turned
// into mouse events by the browser (the callbacks return true), so a tap arrives once.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    WebPlatform& self = *Self(user);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) {
            continue;
        }
        glm::vec2 at = self.ToPixels(touch.targetX, touch.targetY);
        int finger = static_cast<int>(touch.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !self.hasPrimaryFinger && !self.mouseDown) {
            self.hasPrimaryFinger = true;
            self.primaryFinger = finger;
            self.Queue([at] { Input::PointerPressed(at); });
        } else if (self.hasPrimaryFinger && finger == self.primaryFinger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                self.hasPrimaryFinger = false;
                self.Queue([at] { Input::PointerReleased(at); });
            } else {
                self.Queue([at] { Input::PointerMoved(at); });
            }
        }
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
    WebPlatform& self = *Self(user);
    Key key = WebKeys::FromCode(event->code);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (key != Key::Unknown && !event->repeat) {
            self.Queue([key] { Input::KeyPressed(key); });
        }
        // A printable key's text ("a", "é"): one character, where named keys have a word ("Enter").
        std::string text = event->key;
        bool printable = !text.empty() && (text.size() == 1 || static_cast<unsigned char>(text[0]) >= 0x80) &&
                         !event->ctrlKey && !event->metaKey && !event->altKey;
        if (printable && Input::TextInputActive()) {
            self.Queue([text] { Input::TextEntered(text); });
            return EM_TRUE;
        }
    } else if (key != Key::Unknown) {
        self.Queue([key] { Input::KeyReleased(key); });
    }
    // Keys the game uses are the page's no more (Backspace must not go back in the history, Space not
    // scroll).
    return key != Key::Unknown && key != Key::F5 && key != Key::F12 ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    Self(user)->SetHidden(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnBlur(int type, const EmscriptenFocusEvent*, void* user) {
    WebPlatform& self = *Self(user);
    // A button held while the page loses the focus never reports its release: let go of it now.
    if (type == EMSCRIPTEN_EVENT_BLUR && (self.mouseDown || self.hasPrimaryFinger)) {
        self.mouseDown = false;
        self.hasPrimaryFinger = false;
        self.Queue([] { Input::PointerReleased(Input::PointerPosition()); });
    }
    return EM_FALSE;
}

void LoopFrame(void* user) {
    auto* frame = static_cast<std::function<bool()>*>(user);
    if (!(*frame)()) {
        emscripten_cancel_main_loop();
    }
}

} // namespace

std::unique_ptr<WebPlatform> WebPlatform::Create(const AppOptions&, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // Screenshots of the canvas (the browser test) read the last frame, so it is kept after presenting.
    attributes.preserveDrawingBuffer = EM_TRUE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0) {
        error = "WebGL2 is not available (error " + std::to_string(static_cast<long>(context)) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebPlatform> platform(new WebPlatform());
    platform->context = static_cast<int>(context);
    GlContext::Created(true);
    platform->UpdateSize();
    platform->InstallCallbacks();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("Canvas " + std::to_string(platform->points.x) + "x" + std::to_string(platform->points.y) +
              " (" + std::to_string(platform->drawable.x) + "x" + std::to_string(platform->drawable.y) +
              " pixels), " + (version != nullptr ? version : "?") + " on " +
              (renderer != nullptr ? renderer : "?") + ".");
    return platform;
}

WebPlatform::~WebPlatform() {
    emscripten_html5_remove_all_event_listeners();
    GlContext::Destroyed();
    if (context > 0) {
        emscripten_webgl_destroy_context(context);
    }
}

void WebPlatform::InstallCallbacks() {
    emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, &OnMouse);
    // Up and move on the window: a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnMouse);
    emscripten_set_touchstart_callback(CANVAS, this, EM_TRUE, &OnTouch);
    emscripten_set_touchmove_callback(CANVAS, this, EM_TRUE, &OnTouch);
    emscripten_set_touchend_callback(CANVAS, this, EM_TRUE, &OnTouch);
    emscripten_set_touchcancel_callback(CANVAS, this, EM_TRUE, &OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnBlur);
}

glm::vec2 WebPlatform::ToPixels(double cssX, double cssY) const {
    // Element coordinates in CSS pixels, y down; the engine's pointer is in drawable pixels, y up.
    double sx = points.x > 0 ? static_cast<double>(drawable.x) / points.x : 1.0;
    double sy = points.y > 0 ? static_cast<double>(drawable.y) / points.y : 1.0;
    return glm::vec2(static_cast<float>(cssX * sx), static_cast<float>((points.y - cssY) * sy));
}

void WebPlatform::UpdateSize() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    pixelRatio = emscripten_get_device_pixel_ratio();
    if (pixelRatio <= 0.0) {
        pixelRatio = 1.0;
    }
    glm::ivec2 cssSize(static_cast<int>(cssWidth + 0.5), static_cast<int>(cssHeight + 0.5));
    glm::ivec2 pixels(static_cast<int>(cssWidth * pixelRatio + 0.5),
                      static_cast<int>(cssHeight * pixelRatio + 0.5));
    if (pixels.x < 1 || pixels.y < 1) {
        return; // the page is not laid out yet: keep the last size
    }
    if (pixels != drawable) {
        emscripten_set_canvas_element_size(CANVAS, pixels.x, pixels.y);
    }
    points = cssSize;
    drawable = pixels;
    Screen::SetSize(drawable.x, drawable.y, static_cast<float>(pixelRatio));
}

bool WebPlatform::WaitForEvents(double) {
    dataSync.Tick(); // a still page still copies what was saved
    if (woken || !events.empty()) {
        return true;
    }
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    glm::ivec2 pixels(static_cast<int>(cssWidth * (ratio > 0.0 ? ratio : 1.0) + 0.5),
                      static_cast<int>(cssHeight * (ratio > 0.0 ? ratio : 1.0) + 0.5));
    return pixels.x >= 1 && pixels.y >= 1 && pixels != drawable;
}

bool WebPlatform::PollEvents() {
    woken = false;
    dataSync.Tick(); // what the last frame saved
    UpdateSize();
    std::vector<std::function<void()>> now;
    now.swap(events);
    for (auto& event : now) {
        event();
    }
    return true; // a page is closed, never asked to quit
}

void WebPlatform::SetHidden(bool value) {
    hidden = value;
    if (hidden == paused) {
        return;
    }
    paused = hidden;
    Log::Info(paused ? "App paused." : "App resumed.");
    if (World::HasCurrent()) {
        World::Current().BroadcastPause(paused); // the settings and the save are written on pause
    }
    if (paused) {
        dataSync.Flush(); // a hidden page may be closed without another frame
    }
}

double WebPlatform::NowSeconds() {
    return emscripten_get_now() / 1000.0;
}

void WebPlatform::RunLoop(std::function<bool()> frame) {
    loopFrame = std::move(frame);
    // 0: the browser's animation frames; true: nothing after this call runs, the stack of main stays as it
    // is.
    emscripten_set_main_loop_arg(&LoopFrame, &loopFrame, 0, EM_TRUE);
}

} // namespace engine
