// How a catalogue item is unlocked: bought with gems, or after two rewarded videos. Stored as its number.
#pragma once

namespace game {

enum class UnlockMethod : int { Gems = 0, Ads = 1 };

} // namespace game
