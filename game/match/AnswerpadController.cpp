/*
 * Drops the given contestants by eliminating them and keeps one pool of water under each shown
 * area. The two parts are independent: Fire acts when called, while the late update compares the
 * arena's area count with placedFor and lays the pools out again only when it changed.
 */
#include "game/match/AnswerpadController.h"

#include "engine/core/GameObject.h"
#include "game/match/AnswerArea.h"
#include "game/match/BaseObject.h"
#include "game/match/Character.h"

#include <cstdlib>
#include <string>

namespace game {

// Eliminates everyone in the list without checking answers, so the caller must pass only the
// losers.
void AnswerpadController::Fire(int correctAnswer, const std::vector<Character*>& characters) {
    (void)correctAnswer;
    for (Character* character : characters) {
        if (character != nullptr) {
            character->Eliminate();
        }
    }
}

void AnswerpadController::OnLateUpdate() {
    BaseObject* arena = Arena();
    if (arena == nullptr || arena->ShownAreas() == placedFor) {
        return;
    }
    placedFor = arena->ShownAreas();
    // A pool under every shown area, so a fall always ends in water.
    engine::GameObject* water = Owner().FindChild("Water");
    if (water == nullptr) {
        return;
    }
    for (size_t i = 0; i < water->ChildCount(); ++i) {
        engine::GameObject* pool = water->Child(i);
        const std::string& name = pool->Name();
        if (name.rfind("Pool", 0) != 0) {
            continue;
        }
        // The digits after the four letters are the area index, so "Pool2" follows area 2. A pool
        // whose area is not shown is switched off, and the others keep their own height.
        const int index = std::atoi(name.c_str() + 4);
        AnswerArea* area = arena->ShownArea(index);
        pool->SetActive(area != nullptr);
        if (area != nullptr) {
            const glm::vec3 centre = area->GetTransform().Position();
            pool->GetTransform().SetPosition(
                glm::vec3(centre.x, pool->GetTransform().Position().y, centre.z));
        }
    }
}

} // namespace game
