// The "ui" sample: one screen that shows every widget of the UI toolkit. Buttons pop in from scale 0, the
// level bar fills to 65 % while its label counts up, a rich-text line carries an inline gem sprite and
// letters of every language the game speaks, a name field waits for typing, a scrolling shop grid holds cells
// with prices, and every few seconds a burst of gems flies up to the gem counter, which counts each one as it
// lands. A block in the 3D scene behind wears a name label on a world-space canvas.
//
// The render tests find the widgets by the object paths below and check the colours named here.
#pragma once

#include "engine/core/AppOptions.h"
#include "engine/core/World.h"

#include <glm/glm.hpp>

namespace samples {

class SampleUi {
public:
    static constexpr const char* CANVAS = "UiSample";
    static constexpr const char* SHOP_BUTTON = "UiSample/Buttons/Shop";
    static constexpr const char* RICH_LINE = "UiSample/RichLine";
    static constexpr const char* BAR = "UiSample/LevelBar";
    static constexpr const char* BAR_FILL = "UiSample/LevelBar/Fill";
    static constexpr const char* BAR_LABEL = "UiSample/LevelLabel";
    static constexpr const char* GEM_COUNTER = "UiSample/TopBar/GemCount";
    static constexpr const char* NAME_FIELD = "UiSample/NameField";
    static constexpr const char* GRID = "UiSample/Shop";

    static constexpr float BAR_VALUE = 0.65f;
    static constexpr int GEMS_PER_BURST = 25;
    static constexpr int GEMS_PER_PARTICLE = 10;
    // The orange button body, as the atlas draws it (#ff7700).
    static constexpr glm::vec4 SHOP_COLOR{1.0f, 119.0f / 255.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 BACKGROUND{0.36f, 0.30f, 0.62f, 1.0f};

    static void Build(engine::World& world, const engine::AppOptions& options);
};

} // namespace samples
