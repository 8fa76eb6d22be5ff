// A contestant of the match, the player's or a bot's: it walks to the spot of its answer at 3 units a second,
// turns the way it walks, runs its model's "Running" animation, keeps its name label facing the camera, shows
// a reaction bubble, cheers, plays the three eliminations (the fall through an opened floor, the crush under
// the press, the abduction by the UFO) and walks back to its start spot for the next round. The contestant's
// object owns its model (CharacterSkin, attached by SetSkin), its name label and its bubble; the match
// controller and the bot manager decide what it answers, the devices when it is eliminated.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/match/EffectTemplate.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class Animator;
class Camera;
class Label;
class Sprite;
class SpriteRenderer;
} // namespace engine

namespace game {

class CharacterSkin;

class Character : public engine::Component {
public:
    static constexpr float WALK_SPEED = 3.0f;     // units per second
    static constexpr float RUNNING_SPEED = 0.75f; // "Running" above this speed
    static constexpr float ARRIVED = 0.01f;       // the walk back ends this close to the start spot
    static constexpr float SKIN_HEIGHT = 0.23f;   // the model's lift above the contestant's root
    static constexpr float BUBBLE_SCALE = 0.5f;
    // An abducted contestant rises to half a unit above the UFO's hover point.
    static constexpr float CAPTURE_RISE = 0.5f;

    // Index of the answer chosen in this round; -1 means none.
    int SelectedAnswer = -1;

    // Set when the contestant is made (the scene builder).
    engine::Handle<engine::SpriteRenderer> reactSr; // the reaction picture; its parent is the bubble
    EffectTemplate smashParticle;                   // spawned by Smash
    engine::Handle<engine::Label> nameLabel;        // on a world-space canvas above the contestant

    bool Eliminated() const { return eliminated; }
    game::CharacterSkin* CharacterSkin() const { return characterSkin.Get(); }
    engine::Animator* Animator() const { return animator.Get(); }
    glm::vec3 TargetPos() const { return targetPos; }
    glm::vec3 InitialPos() const { return initialPos; }
    float InitialRotationY() const { return initialRotationY; }
    bool IsReturning() const { return isReturning; }

    void OnStart() override;
    void OnUpdate() override;

    void Move(const glm::vec3& position) { targetPos = position; }
    virtual void SelectAnswer(int value);
    void ChangeTargetPos();
    void ResetPosition();
    virtual void ResetRotation();
    void React(std::shared_ptr<const engine::Sprite> reactSprite, float delay);
    // The name shown above the contestant.
    void SetName(const std::string& name);
    void Eliminate();
    void StartSmash();
    void Smash();
    void Capture(const glm::vec3& capturePos);
    void FallAnimation();
    void ShowSplash();
    void ForceEliminate() { eliminated = true; }
    void HideName();
    void Cheer();
    void SetSkin(game::CharacterSkin& skin);

protected:
    // The first-frame step of every contestant.
    virtual void Begin();
    void SetEliminated(bool value) { eliminated = value; }
    void SetTrigger(const char* name);

    engine::Handle<engine::Animator> animator;
    glm::vec3 targetPos{0.0f};
    glm::vec3 initialPos{0.0f};
    float initialRotationY = 0.0f;
    engine::Handle<game::CharacterSkin> characterSkin;
    glm::vec3 oldPosition{0.0f};
    engine::Handle<engine::Camera> mainCamera;
    bool isReturning = false;
    bool facingCamera = false; // turned to the camera on the answer's spot

private:
    bool eliminated = false;
};

} // namespace game
