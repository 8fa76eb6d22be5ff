// Turns a glTF 2.0 binary into a Model: reads it with tinygltf, converts the accessors into meshes, skins and
// clips in the engine's left-handed frame (x negated, triangle winding flipped), builds the materials and
// decodes the pictures. Used by Model::Load / Model::FromGlb.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Model;

class GltfImporter {
public:
    static std::shared_ptr<Model> Import(const std::vector<uint8_t>& bytes, std::string name,
                                         std::string& error);
};

} // namespace engine
