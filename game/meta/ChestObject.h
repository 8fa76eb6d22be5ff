// The chest of the chest room: its lid, the glow sprites in and above the opening and the pinwheel rays
// behind it. Open() lights the glow, brings up the rays and lifts the lid. The parts belong to the chest
// model the scene builder instantiated; the component holds handles only and turns the rays slowly while they
// show.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

namespace game {

class ChestObject : public engine::Component {
public:
    static constexpr float OPEN_ANGLE = 60.0f;

    engine::Handle<engine::GameObject> upTfm;
    std::vector<engine::Handle<engine::SpriteRenderer>> glowSprites;
    std::vector<engine::Handle<engine::SpriteRenderer>> pinwheelSprites;
    // Degrees per second the rays turn.
    float pinwheelSpeed = 20.0f;

    void Open();
    bool IsOpen() const { return opened; }

    void OnUpdate() override;

private:
    bool opened = false;
};

} // namespace game
