// The English texts built into the game: what every screen shows when the shipped table is missing or does
// not parse: the "en" texts of every key the code and the framework screens use (the localization test checks
// them against the shipped table).
#pragma once

#include "game/ui/Localization.h"

namespace game {

class BuiltinLocalization {
public:
    static const Localization::Section& English();
};

} // namespace game
