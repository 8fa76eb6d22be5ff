// Turns two renders of the same shot, one over a black and one over a white background, into one picture with
// a true alpha channel, shrunk by a whole factor (the renders are drawn larger to smooth the edges: the GL
// surface has no multisampling). The framebuffer has no alpha of its own worth keeping, so the coverage comes
// from the difference: over black a pixel is a * colour, over white a * colour + (1 - a).
#pragma once

#include "engine/render/ImageCodec.h"

namespace icons {

class IconMatte {
public:
    // Empty when the renders differ in size or their size is not a multiple of `factor`.
    static engine::Image Extract(const engine::Image& overBlack, const engine::Image& overWhite, int factor);
};

} // namespace icons
