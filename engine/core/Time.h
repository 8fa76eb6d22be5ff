// Static read access to the current world's clock, for game code: Time::DeltaTime(), Time::SetTimeScale(0)
// ...
#pragma once

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float SmoothDeltaTime();
    static double GameTime();
    static double RealTime();
    static unsigned long long FrameCount();
    static float TimeScale();
    static void SetTimeScale(float value);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int value);
    // Seconds of the machine's steady clock (any origin). Network deadlines count this: a headless run steps
    // its game and real clocks a fixed 1/60 s a frame as fast as it can, far ahead of the network.
    static double WallTime();
};

} // namespace engine
