// A scene load in the background. Its preload step (reading and decoding assets) runs on a worker thread (at
// once where no thread can be had, as in the web build) and moves the progress to 0.9, where the load holds
// until activation is allowed; the scene is then built at the start of the next frame and the progress
// becomes 1.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace engine {

class SceneLoad {
public:
    using Preload = std::function<void(const std::function<void(float)>& report)>;

    SceneLoad(int sceneIndex, Preload preload);
    ~SceneLoad();
    SceneLoad(const SceneLoad&) = delete;
    SceneLoad& operator=(const SceneLoad&) = delete;

    static constexpr float HOLD_PROGRESS = 0.9f;

    int SceneIndex() const { return sceneIndex; }
    float Progress() const { return progress.load(); }
    bool IsDone() const { return done.load(); }
    bool AllowActivation() const { return allowActivation.load(); }
    void SetAllowActivation(bool allow) { allowActivation.store(allow); }

    // For the scene manager.
    bool ReadyToActivate() const { return preloaded.load() && allowActivation.load(); }
    bool Preloaded() const { return preloaded.load(); }
    void MarkDone();

private:
    int sceneIndex;
    std::atomic<float> progress{0.0f};
    std::atomic<bool> preloaded{false};
    std::atomic<bool> allowActivation{true};
    std::atomic<bool> done{false};
    std::thread worker;
};

} // namespace engine
