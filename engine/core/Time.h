// Static read access to the current world's clock, for game code: Time::DeltaTime(), Time::SetTimeScale(0) ...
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
};

} // namespace engine
