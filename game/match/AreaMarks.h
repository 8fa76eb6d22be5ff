// The tick and the cross over the answer areas: when a round is judged the right area gets a tick and every
// other area a cross, and an area the joker took away gets its cross at once, so a player who cannot tell the
// floor's green from its red still reads the round. One world-space mark per area, facing the camera; they
// are cleared when the next question comes. Made by the scene builder; owns its mark objects.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class UiImage;
}

namespace game {

class AnswerArea;

class AreaMarks : public engine::Component {
public:
    static constexpr float HEIGHT = 0.8f; // above the area's centre
    static constexpr float SIZE = 1.1f;   // world units

    // `centres`: where each area's floor lies (the arena's layout for this round).
    void ShowJudged(const std::vector<AnswerArea*>& areas, const std::vector<glm::vec3>& centres, int right);
    void ShowRemoved(AnswerArea& area, const glm::vec3& centre);
    void Clear();
    // How many marks show now, and how many of them are ticks (for tests).
    int Shown() const;
    int Ticks() const;

private:
    void Show(AnswerArea& area, const glm::vec3& centre, bool tick);

    struct Mark {
        engine::Handle<AnswerArea> area;
        engine::Handle<engine::UiImage> image;
        bool tick = false;
    };
    std::vector<Mark> marks;
};

} // namespace game
