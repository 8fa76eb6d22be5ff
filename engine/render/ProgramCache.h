// The compiled programs of the live GL context, one per shader pass and variant, built on first use. Owned by
// the Renderer (and so by the world); a pass that fails to compile is logged once and then skipped. With a
// binary folder set, programs are kept across runs (ProgramBinaryStore) when the driver can do that.
#pragma once

#include "engine/render/ProgramBinaryStore.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProgram.h"

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

namespace engine {

class ProgramCache {
public:
    // UNTEXTURED: the draw's "_MainTex" is the plain white one, so MAIN_TEXTURE() need not sample it (a pass
    // without MAIN_TEXTURE gets its textured program). With SKINNED, RIGID_SKIN or TWO_JOINT_SKIN: the mesh's
    // vertices follow one joint with weight 1, or at most two (Mesh::SkinInfluences), so the program fetches
    // only those. EMISSIVE: the mesh has light of its own (Mesh::HasEmission), carried to the fragment stage
    // only then. A pass whose sources never look at a variant's switch gets the program without it.
    enum Variant : unsigned {
        PLAIN = 0,
        SKINNED = 1,
        UNTEXTURED = 2,
        RIGID_SKIN = 4,
        TWO_JOINT_SKIN = 8,
        EMISSIVE = 16,
    };

    // The program, or null when this pass does not compile here.
    ShaderProgram* Get(const std::shared_ptr<Shader>& shader, size_t passIndex, unsigned variant);
    void Clear() { programs.clear(); }
    // The context went (lost): drops every program without deleting it; each is built again on first use
    // (from its kept binary when there is one).
    void ForgetAll();
    size_t Size() const { return programs.size(); }
    // Where linked programs are kept between runs (empty: nowhere). Takes effect for programs built later.
    void SetBinaryFolder(std::filesystem::path folder);
    // Where programs built beside this cache (the UI's) are kept across runs too: null when nowhere or when
    // the driver cannot hand out binaries. Made on first use, while the context is current.
    ProgramBinaryStore* BinaryStore();

private:
    struct Entry {
        std::shared_ptr<Shader> shader; // keeps the pass alive, so its address is a stable key
        std::unique_ptr<ShaderProgram> program;
        ShaderProgram* same = nullptr; // no program of its own: the variant is this other entry's program
    };
    std::map<std::pair<const ShaderPass*, unsigned>, Entry> programs;
    std::filesystem::path binaryFolder;
    std::unique_ptr<ProgramBinaryStore> store; // made with the first program, when the context supports it
    bool storeChecked = false;
};

} // namespace engine
