#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

void Clock::Advance(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frameCount;
    realTime += realDelta;
    unscaledDeltaTime = std::min(realDelta, MAX_DELTA_TIME);
    deltaTime = unscaledDeltaTime * timeScale;
    gameTime += deltaTime;
    // An exponential average over roughly the last ten frames, as a steadier frame time for motion and
    // pacing.
    smoothDeltaTime += (unscaledDeltaTime - smoothDeltaTime) * 0.1;
}

void Clock::Skip(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realTime += realSeconds;
    gameTime += realSeconds * timeScale;
}

} // namespace engine
