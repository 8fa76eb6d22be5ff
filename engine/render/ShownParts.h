// Draws only the parts of a combined mesh that are shown. MeshCombiner folds parts that take turns (an
// arena's floor plates for two, three and four answers, the areas a question with fewer answers leaves out)
// into one mesh, and a switched-off part's joint is shrunk to a point: it covers no pixel, yet its vertices
// are still shaded and its triangles set up every frame, twice with the outline. This component keeps the
// mesh's whole triangle list and hands the mesh only the triangles with a shown joint, again whenever the
// shown joints change (a part switched on or off between rounds), so what a round leaves out costs nothing.
//
// It sits on the combined renderer's object and checks once per frame (a look at each bone's active flag);
// whoever switches parts may call Refresh at once. The mesh is owned by the renderer; the full list here.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class SkinnedMeshRenderer;

class ShownParts : public Component {
public:
    // After the checks of the game's own late updates.
    int ExecutionOrder() const override { return 2000; }

    // Takes the renderer's current triangles as the whole list (after the combine and any reordering).
    void Track(SkinnedMeshRenderer& renderer);
    // Hands the mesh the triangles of which some vertex has a weighted joint whose bone is shown (active and
    // still there). True when the list changed, and the mesh is then uploaded again before its next draw.
    bool Refresh();
    // Edits the whole list (reorders or trims it, see MeshOrder) and draws the shown part of it.
    void Rework(const std::function<void(Mesh& whole)>& edit);

    size_t WholeTriangles() const { return whole.size() / 3; }
    // Those of the whole list that `joint` moves.
    size_t WholeTriangles(size_t joint) const;

    void OnLateUpdate() override { Refresh(); }
    void DemandFrames(FrameDemand& demand) const override {} // reacts only

private:
    void Capture();
    uint64_t ShownJoints() const;

    Handle<SkinnedMeshRenderer> renderer;
    std::shared_ptr<Mesh> mesh;
    std::vector<uint32_t> whole;
    std::vector<SubMesh> wholeSubs;
    std::vector<uint64_t> triangleJoints; // per triangle of `whole`: the joints that move it
    uint64_t drawnFor = 0;
    bool drawn = false; // whether the mesh holds the list for `drawnFor`
};

} // namespace engine
