// Whether a GL context exists right now, and which one. GPU objects (mesh buffers, textures) remember the
// generation of the context they were made in: after that context is gone (a test that closes its window, the
// app shutting down) they neither use nor delete their old names, and upload again into a new context.
// The window backend reports Created/Destroyed; nothing else calls them.
#pragma once

namespace engine {

class GlContext {
public:
    static bool Alive();
    // Generation of the live context; 0 when none.
    static unsigned Generation();
    // The context speaks OpenGL ES (a phone, or Mesa's ES driver), rather than desktop core GL.
    static bool IsEs();
    // The line that starts every shader for this context ("#version 300 es" or "#version 330 core").
    static const char* ShaderVersionLine();

    static void Created(bool es);
    static void Destroyed();
};

} // namespace engine
