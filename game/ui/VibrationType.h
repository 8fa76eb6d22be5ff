// The three strengths of haptic pulse the game sends (AudioManager::Vibrate).
#pragma once

#include <cstdint>

namespace game {

enum class VibrationType : int32_t { Light = 0, Medium = 1, Heavy = 2 };

} // namespace game
