// No window, no GPU, no sound device: a virtual clock stepped a fixed 1/60 s per frame, as fast as possible.
#pragma once

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform final : public Platform {
public:
    static constexpr double STEP = 1.0 / 60.0;

    bool IsHeadless() const override { return true; }
    bool PollEvents() override { return !quitRequested; }
    double NowSeconds() override { return virtualTime; }
    void Present() override { virtualTime += STEP; }
    void Sleep(double) override {}
    double FrameDelta(double) override { return STEP; }
    void RequestQuit() { quitRequested = true; }

private:
    double virtualTime = 0.0;
    bool quitRequested = false;
};

} // namespace engine
