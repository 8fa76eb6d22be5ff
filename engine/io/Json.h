// JSON in and out for the engine and the game, on top of nlohmann/json, without exceptions: parsing returns
// an empty result and an error text, dumping never fails (invalid UTF-8 in a string is replaced, not thrown),
// and typed reads of object members fall back to a default when the member is missing or of another type. Use
// nlohmann::ordered_json where the order of keys must be kept (save files, content written by tools).
#pragma once

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Json {
public:
    template <class J = nlohmann::json>
    static std::optional<J> Parse(std::string_view text, std::string* error = nullptr);

    // Compact (no whitespace between tokens) with indent < 0, else pretty with that many spaces.
    template <class J> static std::string Dump(const J& value, int indent = -1) {
        return value.dump(indent, ' ', false, J::error_handler_t::replace);
    }

    // Reads and parses a whole file; failures are logged as "Failed to read/parse '<file>': <reason>.".
    template <class J = nlohmann::json> static std::optional<J> ReadFile(const std::filesystem::path& file);
    template <class J>
    static bool WriteFileAtomic(const std::filesystem::path& file, const J& value, int indent = -1);

    // The member `key` of `object` as a T, or `fallback` when `object` is no object, has no such member, or
    // the member does not hold a T (an integer member counts as a float; a float never as an integer).
    template <class T, class J> static T Get(const J& object, std::string_view key, T fallback);

private:
    static std::optional<std::string> ReadText(const std::filesystem::path& file);
    static bool WriteText(const std::filesystem::path& file, std::string_view text);
    static void LogParseFailure(const std::filesystem::path& file, const std::string& reason);
};

template <class J> std::optional<J> Json::Parse(std::string_view text, std::string* error) {
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error != nullptr) {
            *error = e.what();
        }
        return std::nullopt;
    }
}

template <class J> std::optional<J> Json::ReadFile(const std::filesystem::path& file) {
    auto text = ReadText(file);
    if (!text) {
        return std::nullopt;
    }
    std::string error;
    auto parsed = Parse<J>(*text, &error);
    if (!parsed) {
        LogParseFailure(file, error);
    }
    return parsed;
}

template <class J> bool Json::WriteFileAtomic(const std::filesystem::path& file, const J& value, int indent) {
    return WriteText(file, Dump(value, indent));
}

template <class T, class J> T Json::Get(const J& object, std::string_view key, T fallback) {
    if (!object.is_object()) {
        return fallback;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else if constexpr (std::is_integral_v<T>) {
        if (it->is_number_integer()) {
            if (it->is_number_unsigned()) {
                auto v = it->template get<unsigned long long>();
                return v <= static_cast<unsigned long long>(std::numeric_limits<T>::max()) ? static_cast<T>(v)
                                                                                           : fallback;
            }
            auto v = it->template get<long long>();
            return std::in_range<T>(v) ? static_cast<T>(v) : fallback;
        }
        return fallback;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!it->is_number()) {
            return fallback;
        }
        auto v = it->template get<double>();
        return v >= -std::numeric_limits<T>::max() && v <= std::numeric_limits<T>::max() ? static_cast<T>(v)
                                                                                         : fallback;
    } else if constexpr (std::is_convertible_v<std::string, T>) {
        return it->is_string() ? T(it->template get<std::string>()) : fallback;
    } else {
        return fallback;
    }
}

} // namespace engine
