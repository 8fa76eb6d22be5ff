// One level: a country with its tournaments in play order.
#pragma once

#include <string>
#include <vector>

#include "game/content/Tournament.h"

namespace game {

struct Level {
    std::string id;
    std::string name;
    std::vector<Tournament> tournaments;
    std::string countryCode;
};

} // namespace game
