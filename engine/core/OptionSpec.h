// The options a layer of the game reads from the command line. Each layer (engine, sdk, game, app and
// samples) keeps one `OptionLayer` listing every option it reads, so that the parser can refuse a mistyped
// option instead of ignoring it; declaring an option is one line in its layer's list. The engine's own
// options are parsed into the fields of `AppOptions`; those of the layers above are kept by name and read
// with `AppOptions::Extra`.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct OptionSpec {
    std::string name; // without the leading "--"
    std::string
        value; // what the value is, for the usage text ("FILE", "N"); empty: a flag that takes no value
    std::string help; // one line for the usage text
};

struct OptionLayer {
    std::string name; // "engine", "sdk", "game", "app"
    std::vector<OptionSpec> options;
};

} // namespace engine
