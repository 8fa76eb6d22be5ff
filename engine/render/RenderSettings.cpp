/*
 * Finds the settings through the current world, so they change with it.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
    return World::Current().Service<RenderSettings>();
}

} // namespace engine
