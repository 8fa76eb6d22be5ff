// The compiled programs of the live GL context, one per shader pass and variant, built on first use. Owned by
// the Renderer (and so by the world); a pass that fails to compile is logged once and then skipped.
#pragma once

#include "engine/render/Shader.h"
#include "engine/render/ShaderProgram.h"

#include <map>
#include <memory>
#include <utility>

namespace engine {

class ProgramCache {
public:
    enum Variant : unsigned { PLAIN = 0, SKINNED = 1 };

    // The program, or null when this pass does not compile here.
    ShaderProgram* Get(const std::shared_ptr<Shader>& shader, size_t passIndex, unsigned variant);
    void Clear() { programs.clear(); }
    size_t Size() const { return programs.size(); }

private:
    struct Entry {
        std::shared_ptr<Shader> shader; // keeps the pass alive, so its address is a stable key
        std::unique_ptr<ShaderProgram> program;
    };
    std::map<std::pair<const ShaderPass*, unsigned>, Entry> programs;
};

} // namespace engine
