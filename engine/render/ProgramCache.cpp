#include "engine/render/ProgramCache.h"

#include "engine/core/Log.h"

namespace engine {

ShaderProgram* ProgramCache::Get(const std::shared_ptr<Shader>& shader, size_t passIndex, unsigned variant) {
    if (!shader || passIndex >= shader->Passes().size()) {
        return nullptr;
    }
    const ShaderPass& pass = shader->Passes()[passIndex];
    auto key = std::make_pair(&pass, variant);
    auto it = programs.find(key);
    if (it != programs.end()) {
        return it->second.program.get();
    }
    std::string defines;
    if ((variant & SKINNED) != 0) {
        defines += "#define SKINNED 1\n";
    }
    std::string error;
    std::string name = shader->Name() + "/" + pass.name;
    auto program = ShaderProgram::Build(name, pass.vertexSource, pass.fragmentSource, defines, error);
    if (!program) {
        Log::Error("Failed to compile shader '" + name + "': " + error + ".");
    }
    ShaderProgram* raw = program.get();
    programs.emplace(key, Entry{shader, std::move(program)});
    return raw;
}

} // namespace engine
