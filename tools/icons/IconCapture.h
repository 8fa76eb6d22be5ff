// The shop picture camera: shows each catalogue character and hat in turn on the icon stage and captures it.
// Each subject is drawn twice at SUPERSAMPLE times the picture's size, over black and over white; IconMatte
// makes the transparent picture from the pair. Hat 0 ("no hat") is drawn by NoHatPicture. When the list is
// done it asks the app to quit; Failures() tells how many pictures could not be made.
//
// Lives in the tool only (tools/icons), never in the game.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ImageCodec.h"
#include "tools/icons/IconJob.h"
#include "tools/icons/IconStage.h"

#include <string>
#include <vector>

namespace icons {

class IconCapture final : public engine::Component {
public:
    static constexpr int SUPERSAMPLE = 4;

    IconCapture(std::vector<IconJob> jobs, int pictureSize);

    int Failures() const { return failures; }
    int Written() const { return written; }
    bool Done() const { return done; }

    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Routine CaptureAll();
    void Finish(const IconJob& job, bool ok, const std::string& reason);

    std::vector<IconJob> jobs;
    int pictureSize;
    IconStage stage;
    int overlay = 0;
    bool grabNext = false;
    engine::Image grabbed;
    int failures = 0;
    int written = 0;
    bool done = false;
};

} // namespace icons
