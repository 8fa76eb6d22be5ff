// Whether a GL context exists right now, and what it speaks. GPU objects are owned by the renderer (its
// programs, stream buffers and GpuResourceStore) and the UI renderer, world services that go before the
// platform closes the context, so none of them ever meets a context other than its own.
//
// A context can also be lost under the app: Android may take it while the app is in the background, and the
// platform then makes a new one on the same window and reports Replaced. Every GL name of the old context is
// gone with it (deleting one would hit an object of the new context), so each owner forgets its names on
// the spot (OnReplaced) and makes them again as it next draws: the CPU objects (textures, meshes, shader
// sources) hold what is needed to upload again.
// The window backend reports Created/Replaced/Destroyed; nothing else calls them. Main thread only.
#pragma once

#include <functional>

namespace engine {

class GlContext {
public:
    static bool Alive();
    // The context speaks OpenGL ES (a phone, or Mesa's ES driver), rather than desktop core GL.
    static bool IsEs();
    // The line that starts every shader for this context ("#version 300 es" or "#version 330 core").
    static const char* ShaderVersionLine();
    // How many times the context was replaced since the process started.
    static unsigned long long Replacements();

    // Calls `forget` each time the context is replaced; returns an id for Unsubscribe.
    static int OnReplaced(std::function<void()> forget);
    static void Unsubscribe(int id);

    static void Created(bool es);
    // A new context is current in place of a lost one: every listener forgets the old one's names.
    static void Replaced(bool es);
    static void Destroyed();
};

} // namespace engine
