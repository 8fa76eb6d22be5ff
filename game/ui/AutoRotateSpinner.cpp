/*
 * Passes its own axis and speed to AutoRotate::Turn, so both components share one formula.
 */
#include "game/ui/AutoRotateSpinner.h"

#include "engine/core/Time.h"
#include "game/ui/AutoRotate.h"

namespace game {

void AutoRotateSpinner::OnUpdate() {
    AutoRotate::Turn(GetTransform(), axis, speed, engine::Time::UnscaledDeltaTime());
}

} // namespace game
