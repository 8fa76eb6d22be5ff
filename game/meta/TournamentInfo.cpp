/*
 * Works out each marker's visibility, picture and pop-in from its index alone, so a repeated call
 * repaints the whole row and plays the pop-in again.
 */
#include "game/meta/TournamentInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiImage.h"

namespace game {

void TournamentInfo::SetCurrentTournament(int currentTournament, int maxTournaments) {
    if (static_cast<int>(images.size()) < maxTournaments) {
        engine::Log::Warning("Home: " + std::to_string(maxTournaments) + " tournaments but only " +
                             std::to_string(images.size()) + " markers; the rest are not shown.");
    }
    // The loop runs over the markers, not the tournaments, so too few markers cannot cause an
    // index past the end.
    for (int i = 0; i < static_cast<int>(images.size()); ++i) {
        engine::UiImage* image = images[i].Get();
        if (image == nullptr) {
            continue;
        }
        if (i >= maxTournaments) {
            image->Owner().SetActive(false);
            continue;
        }
        image->Owner().SetActive(true);
        engine::TweenManager::Current()
            .Scale(image->GetTransform(), 1.0f, 0.25f)
            .From(0.0f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(0.25f * static_cast<float>(i));
        // With current 2 of 4 and six markers, 0 and 1 are passed, 2 is current, 3 is locked, and
        // 4 and 5 were hidden above.
        image->SetSprite(i < currentTournament    ? passedTournamentSprite
                         : i == currentTournament ? currentTournamentSprite
                                                  : lockedTournamentSprite);
    }
}

} // namespace game
