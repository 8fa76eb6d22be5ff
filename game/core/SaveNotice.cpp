/*
 * Polls the result of the last save and, on the first failure, builds a banner on a canvas of its
 * own that a timer removes. The shown flag is never cleared, so later failures stay silent for
 * this component.
 */
#include "game/core/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/core/DataManager.h"

namespace game {

void SaveNotice::OnUpdate() {
    if (!shown && DataManager::LastWriteFailed()) {
        Show();
    }
}

void SaveNotice::DemandFrames(engine::FrameDemand& demand) const {
    // The same condition as in OnUpdate, which needs a frame to run in; once the banner was shown,
    // no more frames are asked for.
    if (!shown && DataManager::LastWriteFailed()) {
        demand.Now("the save notice");
    }
}

void SaveNotice::OnDestroy() {
    // The banner's root survives scene loads and is not part of this object, so it has to be
    // destroyed by hand.
    if (banner) {
        engine::Object::Destroy(banner.Get());
    }
}

void SaveNotice::Show() {
    shown = true;
    engine::Log::Warning("Told the player that progress cannot be saved.");
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("SaveNoticeCanvas", SORT_ORDER);
    engine::GameObject& root = canvas.Owner();
    root.SurviveSceneLoads();
    engine::UiImage& panel = engine::UiFactory::CreateImage(root, "Panel", nullptr, {1000, 220},
                                                            glm::vec4(0.12f, 0.1f, 0.16f, 0.92f));
    panel.GetRectTransform().Place({0.5f, 1.0f}, {1000, 220}, {0, -180});
    panel.SetRaycastTarget(false); // a notice, not a wall: touches go on to the screen below
    engine::Label& label = engine::UiFactory::CreateLabel(panel.Owner(), "Text", TEXT, 46, {940, 190});
    label.GetRectTransform().Place({0.5f, 0.5f}, {940, 190});
    label.SetWrap(true);
    banner = engine::Handle<engine::GameObject>(&root);
    Schedule(
        SHOW_SECONDS,
        [this] {
            // The handle is empty if the banner went away before the time was up.
            if (banner) {
                engine::Object::Destroy(banner.Get());
            }
        },
        /*realTime=*/true);
}

} // namespace game
