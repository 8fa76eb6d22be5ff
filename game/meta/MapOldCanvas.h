// The overlay Home shows while its camera looks at the level path (OldMapController's map view): the level
// numbers over the blocks and the way back. Show enables the canvas and grows every direct child to full size
// (1 s, out-back, after 0.5 s, while the camera swings); Hide shrinks them (0.25 s, in-back) and switches the
// canvas off 0.52 s later. Its children are built by the home scene; the overlay has no fields of its own.
#pragma once

#include "game/ui/OldCanvasController.h"

namespace game {

class MapOldCanvas : public OldCanvasController {
public:
    static constexpr float SHOW_SECONDS = 1.0f;
    static constexpr float SHOW_DELAY = 0.5f;
    static constexpr float HIDE_SECONDS = 0.25f;
    static constexpr float HIDE_OFF_AFTER = 0.52f;

    void Show() override;
    void Hide() override;
};

} // namespace game
