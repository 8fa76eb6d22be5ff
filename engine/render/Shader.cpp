/*
 * Keeps one process-wide table of shaders by name, filled with the built-ins on first use. Lookups
 * and registrations take the same mutex, so they may come from different threads.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
};

Registry& R() {
    // The static's initialiser runs once even when threads race to it. The table is not deleted,
    // so it stays usable while other statics are destroyed at exit.
    static Registry* registry = [] {
        auto* made = new Registry();
        for (auto& shader : BuiltinShaders::Make()) {
            made->shaders[shader->Name()] = shader;
        }
        return made;
    }();
    return *registry;
}

} // namespace

Shader::Shader(std::string shaderName, std::vector<ShaderPass> shaderPasses, int queue,
               MaterialProperties values)
    : name(std::move(shaderName)), passes(std::move(shaderPasses)), renderQueue(queue),
      defaults(std::move(values)) {}

std::shared_ptr<Shader> Shader::Find(std::string_view shaderName) {
    Registry& registry = R();
    std::lock_guard lock(registry.mutex);
    auto it = registry.shaders.find(shaderName);
    if (it != registry.shaders.end()) {
        return it->second;
    }
    Log::Error("Failed to find shader '" + std::string(shaderName) + "': not registered, drawing it unlit.");
    // at() throws when the name is absent, so "Unlit" has to stay among the built-ins.
    return registry.shaders.at("Unlit");
}

bool Shader::Exists(std::string_view shaderName) {
    Registry& registry = R();
    std::lock_guard lock(registry.mutex);
    return registry.shaders.find(shaderName) != registry.shaders.end();
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) {
        return;
    }
    Registry& registry = R();
    std::lock_guard lock(registry.mutex);
    // Whoever still holds a replaced shader's pointer keeps the old one; later Find calls get the
    // new one.
    registry.shaders[shader->Name()] = std::move(shader);
}

} // namespace engine
