// Leaves out of a combined mesh the triangles that a flat face of the same mesh hides from every place a
// camera can look from: the underside of a floor slab, the back of a wall, a prop's base inside the floor.
// A software rasteriser pays for every pixel a triangle covers, hidden or not, and the outline pass draws
// exactly those back faces. The places are given as the corners of their convex hull (every eye lies
// inside it); an occluder is a convex, planar run of triangles on joints that stay put, facing every corner.
// A triangle behind it is dropped when every line from a corner to it (its corners widened by how far the
// outline and a pixel's rounding may move them) passes through the occluder: then every line from any eye
// inside the hull does. Works on the mesh's own space; the caller owns the mesh.
#pragma once

#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Mesh;

class MeshOcclusion {
public:
    struct Options {
        // Triangles leave the mesh only when hidden this far inside an occluder's edges, as an angle seen
        // from the eye (radians): the rasteriser's rounding, a pixel or two.
        float marginAngle = 0.0f;
        // How far the outline pass pushes a lined vertex on screen, as an angle (radians).
        float lineAngle = 0.0f;
        // The camera's near plane: a face this close to an eye may be cut away by it.
        float nearClip = 0.0f;
        // Smallest occluder worth testing (square units), and how many of the largest are tried.
        float minOccluderArea = 2.0f;
        size_t maxOccluders = 16;
        // Sub-meshes that may hide others (opaque); empty: all of them.
        std::vector<bool> occludingSubMeshes;
        // Joints that move: their triangles neither hide nor are dropped.
        std::vector<bool> moving;
        // Whether some view may show part of a sphere (centre, radius in the mesh's space); unset: any may.
        // A piece of a triangle that no view shows needs no occluder.
        std::function<bool(const glm::vec3& centre, float radius)> mightSee;
        // Pieces are split no finer than this (the mesh's units).
        float minPiece = 1.0f;
    };
    // Returns how many triangles were left out. Sub-meshes keep their lined triangles first.
    static size_t DropHidden(Mesh& mesh, const std::vector<glm::vec3>& corners, const Options& options);
};

} // namespace engine
