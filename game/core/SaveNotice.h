// Tells the player, once per run, that progress cannot be saved (a full or read-only data folder): a banner
// at the top of the screen for SHOW_SECONDS of real time, over every scene. It lives on the game manager's
// object and watches DataManager's result, so no screen needs to know about it.
//
// A plain, self-contained banner for now; once the screen framework has its alerts, this becomes one of them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class SaveNotice : public engine::Component {
public:
    static constexpr const char* TEXT =
        "Your progress cannot be saved right now.\nFree some space on the device.";
    static constexpr float SHOW_SECONDS = 6.0f;
    static constexpr int SORT_ORDER = 900; // above every screen

    void OnUpdate() override;
    // A save fails inside some frame; the notice needs the next one only then.
    void DemandFrames(engine::FrameDemand& demand) const override;
    void OnDestroy() override;
    bool WasShown() const { return shown; }
    bool IsShowing() const { return static_cast<bool>(banner); }

private:
    void Show();

    bool shown = false;
    engine::Handle<engine::GameObject> banner;
};

} // namespace game
