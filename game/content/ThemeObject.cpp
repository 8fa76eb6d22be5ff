/*
 * Turns a numbered theme resource into a filled ThemeObject. Load fetches the text and logs what
 * went wrong, while Parse logs nothing and hands its reason back through `error`. Only text that
 * is not a JSON object is refused; a colour that cannot be read falls back to the struct's own
 * default.
 */
#include "game/content/ThemeObject.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

// Three numbers are enough and leave alpha at 1: [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1). Entries
// past the fourth are ignored. One non-number among the first four gives up the whole colour, so a
// half-read mix never comes out.
glm::vec4 Colour(const nlohmann::json& j, const char* key, glm::vec4 fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < 3) {
        return fallback;
    }
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < std::min<size_t>(4, it->size()); ++i) {
        if (!(*it)[i].is_number()) {
            return fallback;
        }
        c[static_cast<int>(i)] = (*it)[i].get<float>();
    }
    return c;
}

} // namespace

std::optional<ThemeObject> ThemeObject::Parse(const std::string& text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ThemeObject t;
    t.name = engine::Json::Get(j, "name", std::string());
    t.inGameEnvironment = engine::Json::Get(j, "inGameEnvironment", std::string());
    t.finisherController = engine::Json::Get(j, "finisherController", std::string());
    t.fogEnabled = engine::Json::Get(j, "fogEnabled", false);
    t.cameraBackgroundColor = Colour(j, "cameraBackgroundColor", t.cameraBackgroundColor);
    t.fogColor = Colour(j, "fogColor", t.fogColor);
    t.fogStart = engine::Json::Get(j, "fogStart", t.fogStart);
    t.fogEnd = engine::Json::Get(j, "fogEnd", t.fogEnd);
    return t;
}

std::optional<ThemeObject> ThemeObject::Load(int number) {
    std::string path = "Theme_" + std::to_string(number);
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("Failed to load '" + path + "': resource not found.");
        return std::nullopt;
    }
    std::string error;
    auto theme = Parse(*text, error);
    if (!theme) {
        engine::Log::Error("Failed to parse '" + path + "': " + error + ".");
    }
    return theme;
}

} // namespace game
