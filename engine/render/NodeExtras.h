// The custom data a model's author put on a node (glTF "extras"), kept on the object made from that node:
// a character's height and hat seat, the UFO's hover and capture points, animation events ... Game code reads
// it with GetComponent<NodeExtras>()->Get("hover").
#pragma once

#include "engine/core/Component.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

class NodeExtras final : public Component {
public:
    NodeExtras() = default;
    explicit NodeExtras(nlohmann::json value) : extras(std::move(value)) {}

    const nlohmann::json& All() const { return extras; }
    bool Has(std::string_view key) const { return extras.is_object() && extras.contains(key); }
    // The value at `key`, or null.
    const nlohmann::json& Get(std::string_view key) const {
        static const nlohmann::json none;
        if (!extras.is_object()) {
            return none;
        }
        auto it = extras.find(key);
        return it != extras.end() ? *it : none;
    }

private:
    nlohmann::json extras;
};

} // namespace engine
