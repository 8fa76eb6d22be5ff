// The pictures an alert can show; the value is the index into AlertManager::icons.
#pragma once

#include <cstdint>

namespace game {

enum class AlertIcon : int32_t { Success = 0, Error = 1, Reward = 2 };

} // namespace game
