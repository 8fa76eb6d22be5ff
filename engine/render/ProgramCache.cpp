/*
 * Finds or builds the program for a shader pass and variant, and remembers the outcome, failures
 * included. Get first looks in the map, then strips variant bits that make no difference to the
 * pass and borrows the reduced variant's program, and only then compiles with the matching
 * defines. Builds are given the binary store, which is created on demand. The pointers Get returns
 * belong to the map and end with Clear or ForgetAll.
 */
#include "engine/render/ProgramCache.h"

#include "engine/core/Log.h"

namespace engine {

void ProgramCache::SetBinaryFolder(std::filesystem::path folder) {
    binaryFolder = std::move(folder);
    // Destroys the current store, so pointers from an earlier BinaryStore call become invalid.
    // Resetting the flag lets the next call look at the new folder.
    store.reset();
    storeChecked = false;
}

ProgramBinaryStore* ProgramCache::BinaryStore() {
    if (!storeChecked && !binaryFolder.empty()) {
        // The answer is remembered whether or not it is yes, so the log line appears once per
        // folder. Supported() also says no without a live context, so the first call has to come
        // while one is current.
        storeChecked = true;
        if (ProgramBinaryStore::Supported()) {
            store = std::make_unique<ProgramBinaryStore>(binaryFolder);
        } else {
            Log::Info(
                "Shader programs are built from source each run: this driver cannot hand out binaries.");
        }
    }
    return store.get();
}

void ProgramCache::ForgetAll() {
    for (auto& [key, entry] : programs) {
        // Borrowed and failed entries hold no program. The others are abandoned before clear()
        // destroys them.
        if (entry.program) {
            entry.program->Abandon();
        }
    }
    programs.clear();
}

ShaderProgram* ProgramCache::Get(const std::shared_ptr<Shader>& shader, size_t passIndex, unsigned variant) {
    if (!shader || passIndex >= shader->Passes().size()) {
        return nullptr;
    }
    const ShaderPass& pass = shader->Passes()[passIndex];
    auto key = std::make_pair(&pass, variant);
    auto it = programs.find(key);
    if (it != programs.end()) {
        // An entry without its own program yields `same`, which is null after a failed compile, so
        // a broken pass is not compiled again each time it is drawn.
        return it->second.program ? it->second.program.get() : it->second.same;
    }
    // A switch the pass never reads would build the same program again: share the one without it. (The pass
    // samples its picture itself or has none; a pass without a glow; a skin's joints only count when
    // skinned.)
    unsigned unread = 0;
    if ((variant & UNTEXTURED) != 0 && pass.fragmentSource.find("MAIN_TEXTURE") == std::string::npos) {
        unread |= UNTEXTURED;
    }
    if ((variant & EMISSIVE) != 0 && pass.vertexSource.find("EMISSIVE") == std::string::npos &&
        pass.fragmentSource.find("EMISSIVE") == std::string::npos) {
        unread |= EMISSIVE;
    }
    // Without SKINNED both joint bits are dropped; with RIGID_SKIN set, TWO_JOINT_SKIN is
    // redundant. So 13 (SKINNED, RIGID_SKIN, TWO_JOINT_SKIN) becomes 5.
    if ((variant & SKINNED) == 0) {
        unread |= variant & (RIGID_SKIN | TWO_JOINT_SKIN);
    } else if ((variant & RIGID_SKIN) != 0) {
        unread |= variant & TWO_JOINT_SKIN;
    }
    if (unread != 0) {
        // Recurses only once, as the reduced variant has no unread bits left. The borrowed pointer
        // stays good because entries are only removed all together.
        ShaderProgram* same = Get(shader, passIndex, variant & ~unread);
        programs.emplace(key, Entry{shader, nullptr, same});
        return same;
    }
    std::string defines;
    if ((variant & SKINNED) != 0) {
        defines += "#define SKINNED 1\n";
        if ((variant & RIGID_SKIN) != 0) {
            defines += "#define SKIN_JOINTS 1\n";
        } else if ((variant & TWO_JOINT_SKIN) != 0) {
            defines += "#define SKIN_JOINTS 2\n";
        }
    }
    if ((variant & UNTEXTURED) != 0) {
        defines += "#define UNTEXTURED 1\n";
    }
    if ((variant & EMISSIVE) != 0) {
        defines += "#define EMISSIVE 1\n";
    }
    std::string error;
    std::string name = shader->Name() + "/" + pass.name;
    auto program =
        ShaderProgram::Build(name, pass.vertexSource, pass.fragmentSource, defines, error, BinaryStore());
    if (!program) {
        Log::Error("Failed to compile shader '" + name + "': " + error + ".");
    }
    // Taken before the move below empties `program`; null when the build failed.
    ShaderProgram* raw = program.get();
    programs.emplace(key, Entry{shader, std::move(program), nullptr});
    return raw;
}

} // namespace engine
