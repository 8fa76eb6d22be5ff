// The splash screen's loader: loads the home scene in the background (its models read on a worker thread,
// game/core/ScenePreloads), waits for the content download step,
// fills the loading bar and opens the home scene one second after both are ready.
// loadingProgress = (scene progress / 0.9) x 0.6 + download progress x 0.4; the bar's right edge sits
// 310 units left of full when empty.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneLoad.h"

#include <memory>

namespace engine {
class RectTransform;
}

namespace game {

class ZipManager;

class SceneLoader : public engine::Component {
public:
    static constexpr float BAR_WIDTH = 310.0f;

    engine::Handle<engine::RectTransform> loadingBarFill;
    engine::Handle<ZipManager> zipManager;
    std::shared_ptr<engine::SceneLoad> asyncLoad;

    float LoadingProgress() const;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine LoadHome();
    int DownloadProgress() const;
};

} // namespace game
