/*
 * Gives static access to the clock of the current world, so callers need no world of their own at
 * hand. Getters and setters forward to that same clock; only WallTime bypasses it and works
 * without a world.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <chrono>

namespace engine {

float Time::DeltaTime() {
    return World::Current().GetClock().DeltaTime();
}
float Time::UnscaledDeltaTime() {
    return World::Current().GetClock().UnscaledDeltaTime();
}
float Time::SmoothDeltaTime() {
    return World::Current().GetClock().SmoothDeltaTime();
}
double Time::GameTime() {
    return World::Current().GetClock().GameTime();
}
double Time::RealTime() {
    return World::Current().GetClock().RealTime();
}
unsigned long long Time::FrameCount() {
    return World::Current().GetClock().FrameCount();
}
float Time::TimeScale() {
    return World::Current().GetClock().TimeScale();
}
void Time::SetTimeScale(float value) {
    World::Current().GetClock().SetTimeScale(value);
}
int Time::TargetFrameRate() {
    return World::Current().GetClock().TargetFrameRate();
}
void Time::SetTargetFrameRate(int value) {
    World::Current().GetClock().SetTargetFrameRate(value);
}

double Time::WallTime() {
    // The steady clock never runs backwards, but its starting point is arbitrary, so only
    // differences count: readings of 12.25 and 12.75 are half a second apart.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace engine
