// Whether a GL context exists right now, and what it speaks. GPU objects are owned by the renderer (its
// programs, stream buffers and GpuResourceStore) and the UI renderer, world services that go before the
// platform closes the context, so none of them ever meets a context other than its own.
// The window backend reports Created/Destroyed; nothing else calls them.
#pragma once

namespace engine {

class GlContext {
public:
    static bool Alive();
    // The context speaks OpenGL ES (a phone, or Mesa's ES driver), rather than desktop core GL.
    static bool IsEs();
    // The line that starts every shader for this context ("#version 300 es" or "#version 330 core").
    static const char* ShaderVersionLine();

    static void Created(bool es);
    static void Destroyed();
};

} // namespace engine
