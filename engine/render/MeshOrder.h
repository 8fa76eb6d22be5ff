// Reorders a mesh's triangles for a viewpoint that hardly moves (a match's camera over its scenery), so the
// depth test rejects what lies behind before it is shaded: a room combined into one draw otherwise shades
// floor and walls under props in whatever order the parts were authored, and a software rasteriser pays for
// every one of those pixels. Only the order within each sub-mesh changes (its lined triangles stay first,
// see Mesh::GroupOutlinedFirst), so the picture is the one the depth test decides either way. Seen from one
// place, some pieces are never in the picture at all (behind the camera, far below it): DropUnseen leaves
// them out, so their vertices are not shaded every frame.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // For a mesh seen only from places inside the convex hull of `corners` (in the mesh's space): a triangle
    // without a line that faces away from all of them is dropped (the toon pass culls it, the outline pass
    // never draws it); a lined one that faces all of them, and spans at least `minAngle` (radians, across its
    // narrowest, foreshortened, from each of `samples`) so that the outline's push cannot turn it round,
    // leaves the lined range (the outline pass, which culls what faces the camera, would only set it up).
    // Triangles with a vertex on a joint marked in `moving` stay as they are.
    struct Trimmed {
        size_t dropped = 0;
        size_t unlined = 0;
    };
    static Trimmed TrimFacing(Mesh& mesh, const std::vector<glm::vec3>& corners,
                              const std::vector<glm::vec3>& samples, float minAngle,
                              const std::vector<bool>& moving = {});
    static size_t DropUnseen(Mesh& mesh,
                             const std::function<bool(const glm::vec3& centre, float radius)>& mightSee,
                             const std::vector<bool>& moving = {});
    // Whether vertex `v` follows one of the joints marked in `moving` (a part that moves or changes during
    // the match, which no cut may judge from one pose).
    static bool FollowsMovingJoint(const Mesh& mesh, uint32_t v, const std::vector<bool>& moving);
};

} // namespace engine
