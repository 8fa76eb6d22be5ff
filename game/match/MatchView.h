// Cuts the arena's and the scenery's combined meshes down to what the match camera can show, once when they
// are built: the pieces outside every picture it takes (CameraController::Reach), the triangles without a
// line that never face it, and, out of the outline pass, the lined ones that always face it squarely (that
// pass culls them anyway), and the ones a flat face in front hides from every pose (a floor's underside, a
// wall's back). Only triangles on joints that stay put are judged: a trapdoor, a travelling crate
// or an area moved for a layout keeps all of its own. The meshes belong to their renderers.
#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Shader.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Mesh;
class SkinnedMeshRenderer;
} // namespace engine

namespace game {

class CameraController;

class MatchView {
public:
    // The scenery's opaque queue: after the arena, the cast and the devices, which all stand in front of it,
    // so that its pixels behind them fail the depth test instead of being shaded first and covered after.
    // The front-to-back sort alone cannot tell: the middle of a hall that runs from behind the camera to a
    // far wall lies nearer the camera than the arena does.
    static constexpr int SCENERY_QUEUE = engine::RenderQueue::GEOMETRY + 100;
    // Puts the opaque materials of the scenery's combined renderer (its own copies) into SCENERY_QUEUE.
    static void DrawBehindTheArena(engine::SkinnedMeshRenderer& scenery);
    // Where a winner can stand when the camera closes in: over the platform of arena `number`, up to the
    // player's raised stance (empty when the model is missing).
    static engine::Bounds WinnerGround(int number);
    // The joints of `combined` whose bones an animator below `root` moves (or moves an ancestor of).
    static std::vector<bool> AnimatedJoints(engine::GameObject& root,
                                            const engine::SkinnedMeshRenderer& combined);
    // Cuts `mesh` (drawn by `combined`, whose materials give the outline's width; in the space `toWorld`
    // takes to the world) for the camera's reach; `what` names it in the log. Pieces out of view are left out
    // only with `dropUnseen`; with `dropHidden`, also the triangles a flat face of the mesh hides from every
    // pose (only for a mesh whose parts are all shown all match: a face that a round hides hides nothing).
    static void Fit(engine::Mesh& mesh, const engine::SkinnedMeshRenderer& combined, const glm::mat4& toWorld,
                    const CameraController& camera, const std::vector<bool>& moving, bool dropUnseen,
                    bool dropHidden, const std::string& what);
};

} // namespace game
