// One tournament of a level: "questiontype" 1 plays every answer, any other value cuts each question to two
// answers, and 3 also offers the joker in the match.
#pragma once

#include <string>

namespace game {

struct Tournament {
    std::string id;
    int questiontype = 1;
    int round = 0;
};

} // namespace game
