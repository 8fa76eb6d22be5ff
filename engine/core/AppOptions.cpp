/*
 * Turns the command line into an AppOptions value and prints the help text for it. Parse walks the
 * arguments left to right and looks each name up in the engine's option table, then in the
 * caller's layers; the value text of the spec it finds decides whether another argument is
 * consumed. The first mistake ends the walk with a message in `error` and default options, so
 * callers must look at `error` before using the result. The same tables feed the spelling
 * suggestion and the help text.
 */
#include "engine/core/AppOptions.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

// True only when the whole text is one number that fits T: "12" passes, "12x" stops at the x, and
// "", " 12" and "+12" fail at once because from_chars skips no blanks and takes no plus sign.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

const OptionSpec* FindIn(const std::string& name, const OptionLayer& layer) {
    for (const OptionSpec& spec : layer.options) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

// The engine's table is searched first, so a layer that declares a name the engine already has is
// not reached for it. The pointer refers into the tables and is good only while `layers` lives.
const OptionSpec* FindOption(const std::string& name, const std::vector<OptionLayer>& layers) {
    const OptionSpec* spec = FindIn(name, AppOptions::EngineLayer());
    for (size_t i = 0; spec == nullptr && i < layers.size(); ++i) {
        spec = FindIn(name, layers[i]);
    }
    return spec;
}

// Levenshtein distance kept in a single row: after pass i, row[j] is the cost of turning the first
// i letters of a into the first j letters of b. "secnds" to "seconds" gives 1, for the one missing
// letter.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Still the previous pass's value; it is saved before being overwritten because the
            // next column needs it as its diagonal.
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// " (did you mean --seconds?)" for a near miss, else nothing.
std::string Suggestion(const std::string& name, const std::vector<OptionLayer>& layers) {
    std::string best;
    // Starting at 3 lets only distances 1 and 2 through, so "frame" suggests --frames and a name
    // further off suggests nothing. The strict comparison below keeps the first of equally near
    // names, the engine's before the layers'.
    size_t bestDistance = 3;
    auto consider = [&](const OptionLayer& layer) {
        for (const OptionSpec& spec : layer.options) {
            size_t distance = EditDistance(name, spec.name);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = spec.name;
            }
        }
    };
    consider(AppOptions::EngineLayer());
    for (const OptionLayer& layer : layers) {
        consider(layer);
    }
    return best.empty() ? "" : " (did you mean --" + best + "?)";
}

} // namespace

const OptionLayer& AppOptions::EngineLayer() {
    // Built on the first call and then kept, so pointers to its specs stay valid. An empty second
    // field marks a switch that takes no value.
    static const OptionLayer layer{
        "engine",
        {
            {"headless", "", "run without a window or sound (tests, servers)"},
            {"help", "", "print this text and stop"},
            {"frames", "N", "stop after N frames"},
            {"seconds", "S", "stop after S seconds of real time"},
            {"data-dir", "DIR", "keep saves, settings and downloads in DIR"},
            {"assets", "DIR", "read the assets from DIR"},
            {"seed", "N", "seed the random numbers with N"},
            {"config", "FILE", "merge the settings of FILE (JSON) over the built-in ones"},
            {"sample", "NAME", "show an engine sample instead of the game"},
            {"screenshot-dir", "DIR", "write a PNG of every frame to DIR"},
            {"screenshot-every", "N", "with --screenshot-dir: every Nth frame only"},
            {"window", "WxH", "the window's size in pixels"},
            {"always-draw", "", "draw every frame, also while nothing on screen moves"},
            {"explain-frames", "", "log what keeps the frames coming whenever that changes"},
            {"vsync", "on|off", "wait for the display's refresh at each frame (default on)"},
            {"early-flush", "auto|on|off",
             "hand a frame's first part to the rasteriser before the frame is complete (default auto: on a "
             "software rasteriser only)"},
            {"report-stalls", "MS", "log every frame slower than MS milliseconds"},
            {"log-debug", "", "also log the debug lines (the answer picked, the answers enabled ...)"},
        }};
    return layer;
}

AppOptions AppOptions::Parse(int argc, char** argv, const std::vector<OptionLayer>& layers,
                             std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args, layers, error);
}

AppOptions AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    return Parse(args, {}, error);
}

AppOptions AppOptions::Parse(const std::vector<std::string>& args, const std::vector<OptionLayer>& layers,
                             std::string& error) {
    AppOptions options;
    error.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A bare "--" has size 2 and is refused as well, since it names no option.
        if (arg.rfind("--", 0) != 0 || arg.size() <= 2) {
            error = "unexpected argument '" + arg + "'";
            return AppOptions();
        }
        const std::string name = arg.substr(2);
        const OptionSpec* spec = FindOption(name, layers);
        if (spec == nullptr) {
            error = "unknown option '" + arg + "'" + Suggestion(name, layers);
            return AppOptions();
        }
        // Switches consume no further argument. One without a field of its own is kept as "1":
        // --always-draw becomes extra["always-draw"] = "1".
        if (spec->value.empty()) {
            if (name == "headless") {
                options.headless = true;
            } else if (name == "help") {
                options.help = true;
            } else {
                options.extra[name] = "1";
            }
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "option '" + arg + "' needs a value (" + spec->value + ")";
            return AppOptions();
        }
        // The next argument is the value whatever it looks like, and ++i keeps the loop from
        // reading it again as an option. In `--frames -5` the "-5" gets this far and is refused by
        // the range check below.
        const std::string& value = args[++i];
        if (value.empty()) {
            // An empty path would quietly mean "the default", the player's own data folder for --data-dir.
            error = "option '" + arg + "' needs a value (" + spec->value + "), not an empty text";
            return AppOptions();
        }
        bool ok = true;
        if (name == "frames") {
            ok = ParseNumber(value, options.frames) && options.frames >= 0;
        } else if (name == "seconds") {
            ok = ParseNumber(value, options.seconds) && options.seconds >= 0.0;
        } else if (name == "seed") {
            // A failed parse still stores 0 in the seed, but the error return below discards these
            // options.
            uint64_t seed = 0;
            ok = ParseNumber(value, seed);
            options.seed = seed;
        } else if (name == "data-dir") {
            options.dataDir = value;
        } else if (name == "assets") {
            options.assetsDir = value;
        } else if (name == "config") {
            options.configFile = value;
        } else if (name == "sample") {
            options.sample = value;
        } else if (name == "screenshot-dir") {
            options.screenshotDir = value;
        } else {
            // Options without a field, such as --window or --vsync, are kept as raw text and not
            // checked here; a repeated one keeps its last value.
            options.extra[name] = value;
        }
        if (!ok) {
            error = "bad value '" + value + "' for " + arg;
            return AppOptions();
        }
    }
    return options;
}

std::string AppOptions::Usage(const std::string& program, const std::vector<OptionLayer>& layers) {
    std::string text = "usage: " + program + " [options]\n";
    auto add = [&text](const OptionLayer& layer) {
        if (layer.options.empty()) {
            return;
        }
        text += layer.name + ":\n";
        for (const OptionSpec& spec : layer.options) {
            std::string left = "  --" + spec.name + (spec.value.empty() ? "" : " " + spec.value);
            // Pads the left column to 28 characters so the help texts line up: "  --frames N" is
            // 12 long and gets 16 spaces. A longer entry still gets one space.
            left.resize(std::max<size_t>(left.size() + 1, 28), ' ');
            text += left + spec.help + "\n";
        }
    };
    add(EngineLayer());
    for (const OptionLayer& layer : layers) {
        add(layer);
    }
    return text;
}

std::string AppOptions::Extra(const std::string& key, const std::string& fallback) const {
    auto it = extra.find(key);
    return it != extra.end() ? it->second : fallback;
}

} // namespace engine
