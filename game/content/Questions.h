// The question file: the whole pool, every country. Parse() keeps only questions the match can play (a title,
// at least two answers, the right answer's index among them) and logs the others.
#pragma once

#include "game/content/Question.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct Questions {
    std::vector<Question> questions;

    static std::optional<Questions> Parse(const std::string& text, std::string& error);
};

} // namespace game
