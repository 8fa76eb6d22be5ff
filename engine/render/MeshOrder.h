// Reorders a mesh's triangles for a viewpoint that hardly moves (a match's camera over its scenery), so the
// depth test rejects what lies behind before it is shaded: a room combined into one draw otherwise shades
// floor and walls under props in whatever order the parts were authored, and a software rasteriser pays for
// every one of those pixels. Only the order within each sub-mesh changes (its lined triangles stay first,
// see Mesh::GroupOutlinedFirst), so the picture is the one the depth test decides either way. Seen from one
// place, some pieces are never in the picture at all (behind the camera, far below it): DropUnseen leaves
// them out, so their vertices are not shaded every frame.
#pragma once

#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Mesh;

class MeshOrder {
public:
    // Pieces nearest to `eye` (in the mesh's own space) first. A piece is a run of triangles joined by shared
    // corners (a face of a box, a smooth prop): it moves as one and keeps its own order, so the vertex stage
    // still shades each shared corner once.
    static void NearFirst(Mesh& mesh, const glm::vec3& eye);
    // Leaves out the pieces (as above, across the whole mesh) that no view can show: `mightSee(centre,
    // radius)` is asked about each piece's bounding sphere, in the mesh's space. A piece with a vertex on a
    // joint marked in `moving` stays whatever its place, as its bones take it elsewhere. Sub-meshes keep
    // their order and their lined triangles first. Returns how many triangles were left out.
    static size_t DropUnseen(Mesh& mesh,
                             const std::function<bool(const glm::vec3& centre, float radius)>& mightSee,
                             const std::vector<bool>& moving = {});
};

} // namespace engine
