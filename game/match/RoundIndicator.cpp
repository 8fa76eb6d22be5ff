/*
 * Lays out the round dots and lights them. Initialize decides which rings show and centres them,
 * Fill fades in one dot per call, and ShownRings counts the rings that are really active instead
 * of keeping a number.
 */
#include "game/match/RoundIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>

namespace game {

void RoundIndicator::Initialize(int rounds) {
    if (rounds > static_cast<int>(roundRings.size())) {
        engine::Log::Warning("The round dots show " + std::to_string(roundRings.size()) + " of " +
                             std::to_string(rounds) + " rounds.");
    }
    int shown = std::min(rounds, static_cast<int>(roundRings.size()));
    for (int i = 0; i < static_cast<int>(roundRings.size()); ++i) {
        if (!roundRings[i]) {
            continue;
        }
        roundRings[i]->SetActive(i < shown);
        // The shown rings stand centred under the round title.
        if (auto* rect = roundRings[i]->GetComponent<engine::RectTransform>()) {
            // With a spacing of 58, three rings stand at -58, 0 and 58, and two at -29 and 29; the
            // height stays as built.
            rect->SetAnchoredPosition(
                {(static_cast<float>(i) - 0.5f * static_cast<float>(shown - 1)) * spacing,
                 rect->AnchoredPosition().y});
        }
    }
}

void RoundIndicator::Fill(int round) {
    // A round outside the list or an empty handle is ignored, so a match with more rounds than
    // dots simply lights no more.
    if (round >= 0 && round < static_cast<int>(roundFills.size()) && roundFills[round]) {
        engine::UiTweens::Alpha(*roundFills[round], 1.0f, 0.5f);
    }
}

int RoundIndicator::ShownRings() const {
    int shown = 0;
    for (const auto& ring : roundRings) {
        shown += ring && ring->ActiveSelf() ? 1 : 0;
    }
    return shown;
}

} // namespace game
