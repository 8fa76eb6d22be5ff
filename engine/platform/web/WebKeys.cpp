/*
 * Turns a browser key code into an engine key, by arithmetic for letters, digits and F1 to F12 and
 * by a table scan for the rest. It keeps no state, and the code must not be null.
 */
#include "engine/platform/web/WebKeys.h"

#include <string_view>

namespace engine {

Key WebKeys::FromCode(const char* code) {
    std::string_view name(code);
    if (name.size() == 4 && name.substr(0, 3) == "Key" && name[3] >= 'A' && name[3] <= 'Z') {
        // Needs Key::A to Key::Z consecutive and in order: "KeyC" gives 'C' - 'A' = 2, so A + 2.
        return static_cast<Key>(static_cast<int>(Key::A) + (name[3] - 'A'));
    }
    if (name.size() == 6 && name.substr(0, 5) == "Digit" && name[5] >= '0' && name[5] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[5] - '0'));
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        int number = name.size() == 2 ? name[1] - '0' : (name[1] - '0') * 10 + (name[2] - '0');
        // "F12" gives 1 * 10 + 2 = 12, so F1 + 11; "F13" falls through to the table and ends as
        // Unknown.
        if (number >= 1 && number <= 12) {
            return static_cast<Key>(static_cast<int>(Key::F1) + number - 1);
        }
    }
    struct Named {
        const char* code;
        Key key;
    };
    static constexpr Named NAMED[] = {
        {"Escape", Key::Escape},
        {"BrowserBack", Key::Back},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},
        {"Tab", Key::Tab},
        {"Space", Key::Space},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"Home", Key::Home},
        {"End", Key::End},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"ControlRight", Key::RightControl},
    };
    for (const Named& named : NAMED) {
        if (name == named.code) {
            return named.key;
        }
    }
    // For Unknown, OnKey queues no press or release, though the key's text can still be entered.
    return Key::Unknown;
}

} // namespace engine
