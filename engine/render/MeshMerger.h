// Folds the parts of an imported mesh into as few draws as the look allows. A character arrives as one
// mesh with a material per part (body, belly, eyes, shoes ...) that differ only in colour, glow and outline
// width; drawn as is, that is a call per part and another per outlined part. The merger bakes those three
// into the vertices (colour into Colors, glow into Emissions, the outline width into the length of the
// outline normal: 0 draws no line there) and leaves one sub-mesh per group of parts that share everything
// else: the shader, its texture and every other property. Vertices keep their order and count, so skins,
// bounds and morph-free animation are untouched; only the index list is regrouped.
//
// Only opaque "Toon" and "Unlit" parts merge (their shaders multiply the vertex colour); transparent,
// textured-with-different-pictures and custom-shader parts keep their own sub-mesh and material. The merged
// material is a new one (named after the mesh) with a white colour, no glow and the widest part's outline,
// so widening it still acts on the whole mesh (a tint multiplies each part's colour). Parts that already
// share one material share its sub-mesh and keep that very material, nothing baked, so tinting it still
// works.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;

class MeshMerger {
public:
    struct Result {
        std::vector<int> materials; // per sub-mesh of the merged mesh, indices into the model's list
        int mergedParts = 0;        // parts folded into a shared sub-mesh (0: the mesh was left alone)
    };

    // Merges `mesh` in place. `partMaterials` holds a material index per sub-mesh (-1: the default
    // material); new merged materials are appended to `materials`.
    // With `bakeLooks` false only parts on the very same material share a sub-mesh (nothing is baked), for
    // materials that are tinted while they are shown.
    static Result Merge(Mesh& mesh, const std::vector<int>& partMaterials,
                        std::vector<std::shared_ptr<Material>>& materials, bool bakeLooks = true);
    // Whether a part with this material may share a draw with its neighbours.
    static bool CanMerge(const Material& material);
};

} // namespace engine
