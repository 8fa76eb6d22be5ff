// Settings shared by a whole subtree of UI: an alpha that multiplies every graphic below, whether the
// controls below can be used (interactable) and whether its graphics take touches at all (blocks touches).
// Nested groups multiply their alphas and combine their flags; a group with IgnoreParentGroups starts afresh.
// Disabling the component (or its object) lifts its effect.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups on `object` and above it (up to its canvas) make of it.
    static Effect Resolve(const GameObject& object);

    void OnCreate() override;
    void OnDestroy() override;

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace engine
