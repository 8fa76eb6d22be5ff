// Draws many small meshes as one: the MeshRenderers given are folded into a single skinned mesh on `host`,
// each renderer's object becoming a bone of it, so what moves them (an animator's trapdoor tiles, a gear that
// turns, the game moving an object) still moves their part, and the originals are switched off. Parts with
// the same material share a sub-mesh; parts that differ only in colour, glow and line width are merged as at
// import (MeshMerger). A board of tiles, a room of props: one call (and one outline) instead of one each.
//
// The combined mesh keeps the parts' bind pose relative to `host`, so moving the host moves it all. A part
// whose object is later switched off keeps being drawn (the combined mesh does not know), so combine only
// what stays shown while the host is; at most ShaderProgram::MAX_JOINTS parts.
#pragma once

#include <vector>

namespace engine {

class GameObject;
class MeshRenderer;
class SkinnedMeshRenderer;

class MeshCombiner {
public:
    // The renderer made on `host` (a child "Combined"), or null when fewer than two parts could be combined
    // (then nothing changes). Parts with a property block, a skinned mesh or no mesh are left out.
    // `keepMaterials`: the parts' materials are tinted while shown, so only parts on the very same material
    // share a sub-mesh and no colour is baked into the vertices.
    static SkinnedMeshRenderer* Combine(GameObject& host, const std::vector<MeshRenderer*>& parts,
                                        bool keepMaterials = false);
    // Every active MeshRenderer below `root` (root included).
    static std::vector<MeshRenderer*> Below(GameObject& root);
};

} // namespace engine
