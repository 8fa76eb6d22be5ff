#include "engine/core/FrameDemand.h"

#include <algorithm>

namespace engine {

void FrameDemand::After(double seconds, std::string_view why) {
    seconds = std::max(0.0, seconds);
    if (seconds <= 0.0) {
        moving = true;
        urgent = true;
    }
    if (seconds < wait) {
        wait = seconds;
        reason = why;
    } else if (explain && seconds == 0.0 && reason.find(why) == std::string::npos) {
        reason += ", ";
        reason += why;
    }
}

void FrameDemand::Ambient(std::string_view why) {
    moving = true;
    After(1.0 / AMBIENT_FRAME_RATE, why);
}

void FrameDemand::AtGameTime(double due, std::string_view why) {
    if (due <= gameTime) {
        After(0.0, why);
    } else if (timeScale > 0.0f) {
        After((due - gameTime) / timeScale, why);
    }
    // A frozen game never reaches a later moment of game time: only something else wakes it.
}

void FrameDemand::AtRealTime(double due, std::string_view why) {
    After(due - realTime, why);
}

} // namespace engine
