// The language code of the content package: the game ships one English question package for every player.
#pragma once

#include <string>

namespace game {

class LanguageHelper {
public:
    static constexpr const char* defaultLanguage = "EN";
    static std::string Get2LetterISOCodeFromSystemLanguage() { return "en"; }
};

} // namespace game
