// Triangle geometry: vertex streams (positions, normals, UVs, colours, skin joints and weights, outline
// normals) and one index list cut into sub-meshes, one per material slot. The CPU copy is the truth (a
// combined mesh keeps a way to make its vertex streams again instead: SetRebuild); the GPU copy belongs to
// the renderer that draws the mesh (its GpuResourceStore), made again when the mesh changed. Meshes are
// shared between renderables through shared_ptr and never touch GL while loading.
//
// Winding: a triangle's front is the side its cross((b - a), (c - a)) points to, in the engine's left-handed
// world (+X right, +Y up, +Z forward). glTF meshes are converted on import.
#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SubMesh {
    static constexpr uint32_t ALL = 0xFFFFFFFFu;
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    // How many of its indices, from indexStart, the outline pass draws: the lined triangles come first once
    // GroupOutlinedFirst() has run (ALL: every one).
    uint32_t outlineCount = ALL;
};

class Mesh : public GpuResource {
public:
    Mesh() = default;

    std::string Name;
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;   // empty: computed by RecalculateNormals on demand
    std::vector<glm::vec2> Uvs;       // optional
    std::vector<glm::vec4> Colors;    // optional, multiplies the material colour
    std::vector<glm::vec4> Emissions; // optional, light of its own added to the toon shading (rgb)
    std::vector<glm::u16vec4> Joints; // optional: indices into the skin's joints
    std::vector<glm::vec4> Weights;   // with Joints
    // Optional: normals smoothed across hard edges for the outline hull. Their length weights the line's
    // width (1: the material's width; 0: no line over this vertex), which is how merged parts keep theirs.
    std::vector<glm::vec3> OutlineNormals;
    std::vector<uint32_t> Indices;
    std::vector<SubMesh> SubMeshes; // empty: one sub-mesh over all indices
    // Optional: the same surface with fewer triangles for a far camera (a model's "lowDetail" copy), drawn
    // with this mesh's materials: its sub-meshes, skin joints and vertex streams match this mesh's.
    std::shared_ptr<Mesh> LowDetail;

    size_t VertexCount() const { return streamsGone ? goneVertices : Positions.size(); }
    size_t SubMeshCount() const { return SubMeshes.empty() ? 1 : SubMeshes.size(); }
    SubMesh GetSubMesh(size_t index) const;
    size_t TriangleCount() const { return Indices.size() / 3; }
    bool IsSkinned() const {
        return streamsGone ? goneSkinned : !Joints.empty() && Joints.size() == Positions.size();
    }
    // The most joints any one vertex follows (0: not skinned): 1 when every vertex follows one joint with
    // weight 1 (a rigid part: the combined arena and scenery), 2 when none follows more than two (the
    // characters), else 4. The renderer draws with the skinning program of that many joints, which fetches
    // only their rows and tints; the upload puts the weights in use first. Worked out once per change.
    int SkinInfluences() const;
    // Whether some vertex has light of its own (an Emissions stream that is not all black): only such a mesh
    // pays for carrying it to the fragment stage. Worked out once per change, with SkinInfluences().
    bool HasEmission() const;

    const Bounds& GetBounds() const { return bounds; }
    void RecalculateBounds();
    void RecalculateNormals();
    // Averages the normals of vertices that share a position, so the outline hull has no cracks at hard
    // edges.
    void ComputeOutlineNormals();
    // Puts each sub-mesh's lined triangles (a vertex with a non-zero outline normal) before its unlined ones
    // and records their count, so the outline pass skips the parts a merge left without a line: their hull
    // would lie on the surface and only cost a pass over every pixel they cover.
    void GroupOutlinedFirst();
    // Call after editing the streams: bounds are recomputed and the GPU copy is made again.
    void MarkChanged();
    // Gives back what the streams hold beyond their size (a stream built by appending keeps up to twice its
    // size): for a mesh that is finished and kept, as an imported or combined one is.
    void TrimToSize();

    // A mesh made from others (MeshCombiner's, from its parts' meshes) can make its vertex streams again:
    // `rebuild` fills the streams of the mesh it is handed exactly as this one's are now. Such a mesh lets
    // its vertex streams go after each upload, as the driver holds them then (indices, sub-meshes, bounds and
    // traits stay, so its indices can still be edited and sent alone), and makes them again for an upload
    // that needs them (a new context, another renderer) or for EnsureStreams(). Its vertex streams are the
    // rebuild's: edit only its indices and sub-meshes. Streams put back by hand (then MarkChanged) end the
    // arrangement: they are kept from then on.
    void SetRebuild(std::function<void(Mesh&)> rebuild);
    // Makes the vertex streams again if they went: for code that reads them (they stay until the next
    // upload).
    void EnsureStreams();
    // False while the vertex streams are let go (only the GPU copy holds them).
    bool StreamsHeld() const { return !streamsGone; }

    // Simple shapes, centred on the origin, outward-facing, with UVs.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size);
    static std::shared_ptr<Mesh> Plane(const glm::vec2& size); // in XZ, facing +Y
    static std::shared_ptr<Mesh>
    Quad(const glm::vec2& size); // in XY, facing -Z (towards a camera looking +Z)
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);

private:
    friend class GpuResourceStore;
    // Fills the store's copy: the streams into `vertexBuffer`, the indices into `indexBuffer`, the layout
    // into `vertexArray` (left bound). `verticesThere`: the copy holds this mesh's vertices already, so a
    // mesh whose streams went sends only its indices.
    void Upload(unsigned vertexArray, unsigned vertexBuffer, unsigned indexBuffer, bool verticesThere);

    // What SkinInfluences() and HasEmission() found for the streams at `traitsVersion`.
    void UpdateTraits() const;
    // After an upload, for a mesh with a rebuild: the vertex streams go, their counts and traits stay.
    void ReleaseStreams();

    Bounds bounds;
    mutable unsigned long long traitsVersion = 0;
    mutable int skinInfluences = 0;
    mutable bool emissive = false;
    std::function<void(Mesh&)> rebuild;
    bool streamsGone = false;
    size_t goneVertices = 0;
    bool goneSkinned = false;
};

} // namespace engine
