// Draws the match's cast in a few calls instead of two per body and per hat: the characters below the
// contestants' row (their bodies and the hats they wear) are folded by engine::MeshCombiner into combined
// skinned meshes of at most ShaderProgram::MAX_JOINTS joints each (three or four characters with their hats,
// the largest first, each into the first batch with room), every body still following its own skeleton and
// animator. The match camera sees them small, so they are drawn from their models' low-detail copies
// (Mesh::LowDetail); the screens that show a character close up never fold it and keep the full meshes. A
// character switched off, shrunk to nothing or deleted draws nothing, as before. When the cast changes (a
// skin put on, a hat changed, a character gone) the batches are built again at the end of that frame. The
// row's object owns the component and the batches; the characters keep their own renderers, switched off
// while a batch draws them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
class GameObject;
class Renderable;
class SkinnedMeshRenderer;
} // namespace engine

namespace game {

class CharacterSkin;

class CastBatch : public engine::Component {
public:
    void OnLateUpdate() override;
    // Nothing of its own to animate: it only follows what the cast does.
    void DemandFrames(engine::FrameDemand& demand) const override { (void)demand; }

    // The combined renderers drawing the cast now.
    std::vector<engine::SkinnedMeshRenderer*> Batches() const;
    // Folds the cast again (OnLateUpdate does when the cast changed).
    void Rebuild();

private:
    // A character as the batches drew it: its skin and the hat it wore (handles: null once deleted).
    struct Member {
        engine::Handle<CharacterSkin> skin;
        engine::Handle<engine::GameObject> hat;
    };
    std::vector<CharacterSkin*> CurrentCast() const;
    bool CastChanged(const std::vector<CharacterSkin*>& cast) const;
    void Release();

    std::vector<Member> members;
    std::vector<engine::Handle<engine::GameObject>> batches;
    std::vector<engine::Handle<engine::Renderable>> taken; // switched off while a batch draws them
};

} // namespace game
