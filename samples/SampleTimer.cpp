/*
 * Adds up frame time and fires at most once a frame, moving the due time by the interval so
 * lateness does not build up.
 */
#include "samples/SampleTimer.h"

#include "engine/core/Time.h"

namespace samples {

void SampleTimer::OnUpdate() {
    elapsed += engine::Time::DeltaTime();
    if (elapsed >= next) {
        next += every;
        if (call) {
            call();
        }
    }
}

} // namespace samples
