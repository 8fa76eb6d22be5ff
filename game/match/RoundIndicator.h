// The round dots of the match HUD: one ring per round of the match, filled as each round starts. The rings
// and fills are children of the indicator's object, made by the scene builder.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
class GameObject;
class UiImage;
} // namespace engine

namespace game {

class RoundIndicator : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> roundRings;
    std::vector<engine::Handle<engine::UiImage>> roundFills;
    float spacing = 58.0f; // between ring centres

    // Shows rings 0 .. rounds - 1 and hides the rest.
    void Initialize(int rounds);
    // Fades the fill of this round (0-based) in; earlier fills stay.
    void Fill(int round);
    int ShownRings() const;
};

} // namespace game
