// The look of a level's match, loaded from the resource "Theme_0".."Theme_2": its name ("Ocean" opens the
// floor under wrong answers), the scenery and elimination device to place (model resource paths), fog and the
// camera's background colour.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace game {

struct ThemeObject {
    std::string name;
    std::string inGameEnvironment;
    std::string finisherController;
    bool fogEnabled = false;
    glm::vec4 cameraBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 fogColor{0.8f, 0.9f, 1.0f, 1.0f};
    float fogStart = 10.0f;
    float fogEnd = 40.0f;

    static std::optional<ThemeObject> Parse(const std::string& text, std::string& error);
    // Loads "Theme_" + number; nothing (and a log line) when it is missing or malformed.
    static std::optional<ThemeObject> Load(int number);
};

} // namespace game
