// One level: a country with its tournaments in play order.
#pragma once

#include "game/content/Tournament.h"

#include <string>
#include <vector>

namespace game {

struct Level {
    std::string id;
    std::string name;
    std::vector<Tournament> tournaments;
    std::string countryCode;
};

} // namespace game
