// Reorders a mesh's triangles for a viewpoint that hardly moves (a match's camera over its scenery), so the
// depth test rejects what lies behind before it is shaded: a room combined into one draw otherwise shades
// floor and walls under props in whatever order the parts were authored, and a software rasteriser pays for
// every one of those pixels. Only the order within each sub-mesh changes (its lined triangles stay first,
// see Mesh::GroupOutlinedFirst), so the picture is the one the depth test decides either way.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Mesh;

class MeshOrder {
public:
    // Pieces nearest to `eye` (in the mesh's own space) first. A piece is a run of triangles joined by shared
    // corners (a face of a box, a smooth prop): it moves as one and keeps its own order, so the vertex stage
    // still shades each shared corner once.
    static void NearFirst(Mesh& mesh, const glm::vec3& eye);
};

} // namespace engine
