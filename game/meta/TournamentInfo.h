// The row of tournament markers on the home screen: won tournaments, the one to play next, later ones.
// Markers beyond the level's tournaments are hidden; the shown ones pop in one after another (0.25 s apart).
// The builder sets the marker images (at least as many as a level has tournaments) and the three pictures.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace engine {
class Sprite;
class UiImage;
} // namespace engine

namespace game {

class TournamentInfo : public engine::Component {
public:
    std::vector<engine::Handle<engine::UiImage>> images;
    std::shared_ptr<engine::Sprite> passedTournamentSprite;
    std::shared_ptr<engine::Sprite> currentTournamentSprite;
    std::shared_ptr<engine::Sprite> lockedTournamentSprite;

    void SetCurrentTournament(int currentTournament, int maxTournaments);
};

} // namespace game
