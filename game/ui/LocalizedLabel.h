// A label whose authored text is a key of the localization table: on creation it shows the key's text in the
// player's language and fits it to its box (TextFit). It is localised once; a language change restarts the
// game. `key` keeps the authored key, so tools and tests (the UI dump) can tell texts apart in any language.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class Label;
}

namespace game {

class LocalizedLabel : public engine::Component {
public:
    // The label on the same object; found on creation when the builder did not set it.
    engine::Handle<engine::Label> label;
    std::string key;

    void OnCreate() override;
};

} // namespace game
