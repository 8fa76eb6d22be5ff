// The shop picture of hat 0, "no hat", which has no model to render: a grey top hat behind a red "no" sign
// (ring and slash), drawn in the flat, lipped style of the UI sprites (a light body over a darker edge that
// shows a little more at the bottom).
#pragma once

#include "engine/render/ImageCodec.h"

namespace icons {

class NoHatPicture {
public:
    // A square picture `size` pixels across on a transparent background.
    static engine::Image Draw(int size);
};

} // namespace icons
