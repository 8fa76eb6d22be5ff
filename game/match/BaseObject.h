// The arena of a match: the root component of the question base ("QuestionBase1"), holding its answer areas
// in answer order. Create builds the arena from its model: it sets up each area from the model's nodes
// (spots, floor tiles, ring, trapdoor animator, a touch collider) and reads the start spots, anchors and the
// floor layouts for 2, 3 and 4 answers that the model's author left in its extras. ShowAreas lays the floor
// out for a round and shows exactly as many areas as its question has answers. The arena's objects own
// everything below them; the match controller keeps the arena for one match.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ShownParts;
} // namespace engine

namespace game {

class AnswerArea;

class BaseObject : public engine::Component {
public:
    static constexpr int MAX_AREAS = 4;

    struct StartSpot {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // Where the areas stand for one answer count: area centres on the floor (y = 0).
    using Layout = std::vector<glm::vec3>;

    // In answer order.
    std::vector<engine::Handle<AnswerArea>> answerAreas;

    // Loads "QuestionBase{number}" and builds the arena (in the active scene); null, logged, when it is
    // missing.
    static BaseObject* Create(int number);

    // Numbers the areas by their place in the list.
    void Initialize();

    // Lays the floor out for `count` answers (2 to 4) and shows areas 0 .. count - 1 only; frees every spot.
    void ShowAreas(int count);
    int ShownAreas() const { return shown; }
    // The area of an answer if it is shown this round, else null.
    AnswerArea* ShownArea(int answer) const;

    const std::vector<StartSpot>& StartSpots() const { return starts; }
    // A named point of the model's "Anchors" (UfoHover, QuestionAnchor ...), in the world.
    std::optional<glm::vec3> Anchor(const std::string& name) const;
    // The area centres for `count` answers as the model lays them out (the current places when it has none).
    Layout LayoutFor(int count) const;

private:
    void SetUp(engine::GameObject& root);

    std::vector<StartSpot> starts;
    std::map<int, Layout> layouts;
    std::vector<engine::Handle<engine::GameObject>> rings;    // per area
    std::map<int, engine::Handle<engine::GameObject>> floors; // the platform's floor per answer count
    int shown = 0;
    engine::Handle<engine::ShownParts> shownParts; // the combined floor's triangles for the shown parts
};

} // namespace game
