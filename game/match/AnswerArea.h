// One answer's area on the arena floor: its standing spots, its ring and floor colours that show the area's
// state (at rest, chosen by the player, right, wrong), its trapdoor floor that opens ("Open"), and the touch
// that picks its answer. The area's objects (tiles, spots) are children of its own object; the ring is a
// sibling, so floor tints never touch it. The arena root (BaseObject) numbers the areas.
//
// The arena draws every area in one combined mesh (engine::MeshCombiner), the tiles and the ring being
// joints of it: their colours are those joints' tints. Without it (an arena that could not be combined) they
// are the materials' colours.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
} // namespace engine

namespace game {

class AnswerArea : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler {
public:
    // The state colours (8-bit RGB, full alpha).
    static constexpr glm::vec4 ORANGE{255.0f / 255.0f, 140.0f / 255.0f, 0.0f, 1.0f}; // at rest, not chosen
    static constexpr glm::vec4 PURPLE{113.0f / 255.0f, 45.0f / 255.0f, 218.0f / 255.0f, 1.0f}; // the player's
    static constexpr glm::vec4 GREEN{0.0f, 1.0f, 100.0f / 255.0f, 1.0f}; // the right answer
    static constexpr glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};              // wrong, or joker-removed

    static constexpr int WRONG = 0;
    static constexpr int CORRECT = 1;
    static constexpr int CHOSEN = 2;
    static constexpr int MIN_SPOTS = 10;
    static constexpr int SPOT_REDRAWS = 50;

    engine::Handle<engine::MeshRenderer> ringSR;                 // the ring round the area
    engine::Handle<engine::Animator> animator;                   // plays "Open"
    std::vector<glm::vec3> positions;                            // area position minus each standing spot
    std::vector<engine::Handle<engine::MeshRenderer>> renderers; // the floor tiles
    engine::Handle<engine::SkinnedMeshRenderer> drawnBy; // the arena's combined mesh, if it draws these
    std::vector<int> floorJoints;                        // the tiles' joints in it
    int ringJoint = -1;                                  // the ring's
    std::vector<bool> takenSpots;
    int answerIndex = 0;
    glm::vec4 startColor{1.0f};

    void Initialize(int index) { answerIndex = index; }
    // Reserves a standing spot (a free one when there is one within 51 draws) and returns its world position.
    glm::vec3 GetAnswerPosition();
    // Frees every spot: a new round starts with every contestant back on its start spot.
    void ReleaseSpots();
    // 0 wrong, 1 correct, anything else chosen; see the colour table.
    void ChangeColor(int color, bool pingPong);
    // The ring back to orange in 1 s.
    void ResetColor();
    void ToggleOpen(int color);

    // The ring's and the floor's colour as drawn now.
    glm::vec4 RingColor() const;
    glm::vec4 FloorColor() const;

    void OnStart() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    // Checks the spot count as the editor does when the area is set up (a warning below 10).
    void Validate() const;

private:
    void TweenRing(const glm::vec4& color, float duration);
    void TweenFloor(const glm::vec4& color, bool pingPong);
    std::vector<std::shared_ptr<engine::Material>> FloorMaterials() const;
    void SetRingColor(const glm::vec4& color);
    void SetFloorColor(const glm::vec4& color);
    void EnsureSpots();

    bool pressed = false;
};

} // namespace game
