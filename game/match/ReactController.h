// The reaction list of the match HUD: a button that opens a column of reaction pictures; tapping one makes
// the player's contestant show it in its bubble. The list's children are the reaction buttons (made and bound
// by the scene builder).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace engine {
class GameObject;
class Sprite;
} // namespace engine

namespace game {

class ReactController : public engine::Component {
public:
    engine::Handle<engine::GameObject> reactList;

    void ToggleReactList();
    void HandleReactClick(std::shared_ptr<engine::Sprite> sprite);
    bool IsOpen() const;

private:
    int pendingHide = 0;
};

} // namespace game
