// Rumble of a connected game controller: the desktop's stand-in for a phone's haptic motor. Only a run with a
// window uses the device (headless runs and tests never touch it); the controller subsystem is started on the
// first request and the first attached controller that can rumble is used, found again when it is unplugged.
// Main thread only.
#pragma once

namespace engine {

class Rumble {
public:
    // Whether a controller that can rumble is connected (false in headless runs).
    static bool Available();
    // Rumbles it: motor strengths 0..1 for `milliseconds`. False when there is none or the device refused.
    static bool Play(float low, float high, int milliseconds);
};

} // namespace engine
