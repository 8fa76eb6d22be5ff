// The component on the root of every character model (the match, the home screen, the map, the shop): it
// knows the hat bone, the model's animator, the body mesh with its outline, the model's own default hat, and
// the hat it wears. The model's objects own it; the contestant or screen that made the model owns the model.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace engine {
class Animator;
class GameObject;
class Model;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine

namespace game {

class CharacterSkin : public engine::Component {
public:
    // The hat anchor below the model root.
    static constexpr const char* HEAD_PATH = "spine/spine.001/spine.002/spine.003/spine.004/face";
    static constexpr float PLAYER_OUTLINE = 2.0f;

    engine::Handle<engine::GameObject> headTransform;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    engine::Handle<engine::GameObject> defaultHatObject;
    engine::Handle<engine::GameObject> hatObject;
    int index = 0;
    int hatIndex = 0;

    engine::GameObject* DefaultHat() const { return defaultHatObject.Get(); }

    // Adds the component to a freshly instantiated model and looks up its bone, animator, body and default
    // hat (what the editor does when the model is set up).
    static CharacterSkin& Attach(engine::GameObject& modelRoot);

    // Hides the default hat and puts a copy of `hat` on the hat bone; the player's hat gets the match
    // outline.
    void SetHat(const engine::Model& hat, bool isPlayer);
    // Sets the body's outline width on the parts that have one (its own materials, so other copies of the
    // model keep theirs).
    void SetOutlineWidth(float width);
};

} // namespace game
