/*
 * Turns the command line into an AppOptions value, reading it from left to right. The argc/argv
 * overload drops the program name and hands the rest to the vector overload, which does the
 * parsing. Numeric values go through ParseNumber, which accepts a text only when the whole of it
 * is a number. The first malformed argument ends the parse with a text in `error` and default
 * options, so a caller tells failure by `error` being non-empty.
 */
#include "engine/app/AppOptions.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

template <class T> bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Not from_chars: the web build's C++ library has it for integers only. The game never changes the C locale,
// so strtod reads a '.' decimal point.
bool ParseNumber(const std::string& text, double& out) {
    // strtod skips leading white space, and it would read an empty text as 0 with `end` already at
    // the text's end, so both are refused here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    // ERANGE catches an overflow such as 1e999, the end check catches trailing text such as 5x,
    // and isfinite catches inf and nan, which strtod reads without an error.
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

AppOptions AppOptions::Parse(int argc, char** argv, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args, error);
}

AppOptions AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    error.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0 || arg.size() <= 2) {
            error = "unexpected argument '" + arg + "'";
            return AppOptions();
        }
        if (i + 1 >= args.size()) {
            error = "option '" + arg + "' needs a value";
            return AppOptions();
        }
        // The next argument is the value whatever it looks like: `--sample --headless` sets the
        // sample to `--headless`.
        const std::string& value = args[++i];
        bool ok = true;
        if (arg == "--frames") {
            ok = ParseNumber(value, options.frames) && options.frames >= 0;
        } else if (arg == "--seconds") {
            ok = ParseNumber(value, options.seconds) && options.seconds >= 0.0;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            ok = ParseNumber(value, seed);
            options.seed = seed;
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--assets") {
            options.assetsDir = value;
        } else if (arg == "--config") {
            options.configFile = value;
        } else if (arg == "--sample") {
            options.sample = value;
        } else if (arg == "--screenshot-dir") {
            options.screenshotDir = value;
        } else {
            // `--cloud x` is kept under the key `cloud` with the value `x`; a repeated key keeps
            // its last value.
            options.extra[arg.substr(2)] = value;
        }
        if (!ok) {
            error = "bad value '" + value + "' for " + arg;
            return AppOptions();
        }
    }
    return options;
}

std::string AppOptions::Extra(const std::string& key, const std::string& fallback) const {
    auto it = extra.find(key);
    return it != extra.end() ? it->second : fallback;
}

} // namespace engine
