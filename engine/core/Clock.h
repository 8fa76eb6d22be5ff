// The world's clock: game time (scaled, capped after a stall), real time, frame times and the frame counter.
// Advanced once per frame by the World; read through the static Time facade by game code.
#pragma once

namespace engine {

class Clock {
public:
    // Longest game-time step of one frame: after a stall (a breakpoint, a slow load) the game does not jump
    // ahead.
    static constexpr double MAX_DELTA_TIME = 1.0 / 3.0;

    void Advance(double realDelta);
    // Time the app slept through while nothing moved (FrameDemand): real and game time go on, so timed waits
    // fall due, but no frame sees it as its frame time and the stall cap does not apply.
    void Skip(double realSeconds);

    double GameTime() const { return gameTime; }
    double RealTime() const { return realTime; }
    float DeltaTime() const { return static_cast<float>(deltaTime); }
    float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime); }
    float SmoothDeltaTime() const { return static_cast<float>(smoothDeltaTime); }
    unsigned long long FrameCount() const { return frameCount; }

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value) { timeScale = value < 0.0f ? 0.0f : value; }
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int value) { targetFrameRate = value; }

private:
    double gameTime = 0.0;
    double realTime = 0.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double smoothDeltaTime = 1.0 / 60.0;
    unsigned long long frameCount = 0;
    float timeScale = 1.0f;
    int targetFrameRate = 60;
};

} // namespace engine
