// The "3d" sample: a small stage that shows the renderer and the animation system working. Three characters
// stand in a row (the middle one, "Star", with a thick outline and an orange ring on the floor, the one on
// its right cheering now and then), two more run round behind them, each wears a hat on its face bone; the
// stage is fogged so that the far pillar fades towards the fog colour, and a confetti burst goes off every
// few seconds.
//
// Characters come from assets/Characters (the first of the cast that exist) with hats from assets/Hats; with
// --sample-models test, or when none exist yet, from the test models in samples/assets. The render tests look
// for the objects by their names below.
#pragma once

#include "engine/core/AppOptions.h"
#include "engine/core/World.h"

#include <glm/glm.hpp>

namespace samples {

class Sample3d {
public:
    // Object names the render tests use.
    static constexpr const char* CAMERA = "Main Camera";
    static constexpr const char* STAR = "Star";
    static constexpr const char* NEAR_PILLAR = "NearPillar";
    static constexpr const char* FAR_PILLAR = "FarPillar";
    static constexpr const char* RING = "Ring";
    static constexpr const char* HAT_BONE = "spine/spine.001/spine.002/spine.003/spine.004/face";

    // Colours the render tests check against.
    static constexpr glm::vec4 BACKGROUND{0.42f, 0.55f, 0.78f, 1.0f};
    static constexpr glm::vec4 FOG = BACKGROUND;
    static constexpr glm::vec4 PILLAR{1.0f, 0.96f, 0.86f, 1.0f};
    static constexpr float STAR_OUTLINE = 2.0f;

    static void Build(engine::World& world, const engine::AppOptions& options);
};

} // namespace samples
