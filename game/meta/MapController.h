// The world map after a completed level: the countries of the levels played so far are tinted and filled with
// their flags, the player's character stands on the country just completed and, a second later, walks to the
// next level's country, which lights up; a banner shows the share of the world discovered and the play button
// starts the next match. The map is drawn only from a downloaded level list ("<data>/levels.json"); without
// one the scene goes home at once. The scene builder makes the map model, the parts, the camera and the
// canvas; the controller owns the character model it builds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/content/Levels.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class TrailRenderer;
}

namespace game {

class MapCamera;
class MapCharacter;
class MapPart;

class MapController : public engine::Component {
public:
    engine::Handle<MapCamera> mapCamera;
    std::vector<engine::Handle<MapPart>> mapParts;
    engine::Handle<MapPart> current;
    glm::vec4 mapCompletedColor{0.45f, 0.85f, 0.45f, 1.0f};
    glm::vec4 mapUnlockedColor{1.0f, 0.85f, 0.3f, 1.0f};
    int _currentPartIndex = 0;
    int _targetPartIndex = 0;
    engine::Handle<MapCharacter> character;
    Levels levelList;
    // The trail copied onto the character: its look, applied to a fresh TrailRenderer.
    float trailTime = 0.8f;
    float trailWidth = 0.5f;
    glm::vec4 trailColor{1.0f, 1.0f, 1.0f, 0.8f};

    // The part indices for a level count, a part count and the (already advanced) current level:
    // current = ((level - 1) mod L) mod P, target = (current + 1) mod P, remainders keeping the dividend's
    // sign.
    static glm::ivec2 PartIndices(int levelCount, int partCount, int currentLevel);
    // The share of the world discovered after completing the level at `currentPart`, truncated.
    static int Percentage(int currentPart, int levelCount);
    // The level list with every run of whitespace removed, parsed.
    static std::optional<Levels> ParseStripped(const std::string& text);

    void OnStart() override;
    void MoveChar();
    void Continue();

    // The first part whose code equals `code` without regard to case, or null.
    MapPart* FindPart(const std::string& code) const;
    bool Arrived() const { return arrived; }

private:
    bool arrived = false;
};

} // namespace game
