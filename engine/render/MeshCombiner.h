// Draws many small meshes as one: the MeshRenderers given are folded into a single skinned mesh on `host`,
// each renderer's object becoming a bone of it, so what moves them (an animator's trapdoor tiles, a gear that
// turns, the game moving an object) still moves their part, and the originals are switched off. Parts with
// the same material share a sub-mesh; parts that differ only in colour, glow and line width are merged as at
// import (MeshMerger). A board of tiles, a room of props: one call (and one outline) instead of one each.
//
// The combined mesh keeps the parts' bind pose relative to `host`, so moving the host moves it all. A part
// whose object is switched off (or sits below one that is) draws nothing, as the original would; the
// combined renderer stops drawing once all of them are off. At most ShaderProgram::MAX_JOINTS parts.
//
// Parts tinted while shown (an answer area's floor and ring, each in its own colour and timing) combine with
// Looks::PartTints: each part's material colour moves into its joint's tint (SkinnedMeshRenderer::
// SetJointTint), everything else is baked as with Looks::Bake, so the whole lot is still one draw and the
// game tints a part by setting its joints' tint.
#pragma once

#include <vector>

namespace engine {

class GameObject;
class MeshRenderer;
class SkinnedMeshRenderer;

class MeshCombiner {
public:
    enum class Looks {
        Bake,          // colour, glow and line width into the vertices: parts never tinted
        KeepMaterials, // only parts on the very same material share a sub-mesh, nothing baked
        PartTints,     // as Bake, but each part's colour is its joints' tint, to be changed while shown
    };

    // The renderer made on `host` (a child "Combined"), or null when fewer than two parts could be combined
    // (then nothing changes). Parts with a property block, a skinned mesh, no mesh or a switched-off
    // renderer are left out; parts whose object is switched off are taken (and drawn once it is on).
    static SkinnedMeshRenderer* Combine(GameObject& host, const std::vector<MeshRenderer*>& parts,
                                        Looks looks = Looks::Bake);
    // Every active MeshRenderer below `root` (root included).
    static std::vector<MeshRenderer*> Below(GameObject& root);
};

} // namespace engine
