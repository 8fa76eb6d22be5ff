/*
 * Keeps the interface texts in a table owned by the current world and answers lookups from it.
 * Each way of loading ends in Install, which swaps the whole table and then picks the language
 * section again, so a failed load still leaves English texts to read. Lookups load the shipped
 * table on demand, try the chosen section, then "en", and finally hand back the key. Parameters
 * are filled in after the lookup by Format, which returns the text unfilled when a placeholder is
 * bad.
 */
#include "game/ui/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "game/core/GameManager.h"
#include "game/ui/BuiltinLocalization.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace game {
namespace {

// Works byte by byte, so "EN" becomes "en". The lambda takes unsigned char because std::tolower is
// undefined for negative values, which a plain char can hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The sections of a parsed table; false (with the reason) when it is not an object of objects of strings.
bool ReadTable(const nlohmann::json& document,
               std::map<std::string, Localization::Section, std::less<>>& table, std::string& reason) {
    if (!document.is_object()) {
        reason = "the table is not a JSON object";
        return false;
    }
    for (const auto& [code, entries] : document.items()) {
        if (!entries.is_object()) {
            reason = "section '" + code + "' is not an object";
            return false;
        }
        // Creates the section even when it has no entries, so an empty "en" object still passes
        // the check below.
        Localization::Section& section = table[code];
        for (const auto& [key, text] : entries.items()) {
            if (!text.is_string()) {
                reason = "text '" + code + "/" + key + "' is not a string";
                return false;
            }
            section[key] = text.get<std::string>();
        }
    }
    // UseLanguage falls back to "en" without looking it up, so a table without that section must
    // not be installed. The match is exact: a section named "EN" does not count.
    if (table.find(Localization::FALLBACK_LANGUAGE) == table.end()) {
        reason = "there is no \"en\" section";
        return false;
    }
    return true;
}

} // namespace

Localization::Table& Localization::Current() {
    return engine::World::Current().Service<Table>();
}

bool Localization::Load(std::string_view text, std::string_view source) {
    std::string reason;
    // Filled aside from the live table, so a document that fails halfway leaves none of its
    // sections behind.
    std::map<std::string, Section, std::less<>> table;
    auto document = engine::Json::Parse(text, &reason);
    if (!document || !ReadTable(*document, table, reason)) {
        UseBuiltin(source, reason);
        return false;
    }
    Install(std::move(table));
    return true;
}

// Builds a table with the single section "en", so after this any other stored language also reads
// English.
void Localization::UseBuiltin(std::string_view source, const std::string& reason) {
    engine::Log::Warning("Failed to load '" + std::string(source) + "': " + reason +
                         "; using the built-in English texts.");
    std::map<std::string, Section, std::less<>> table;
    table[std::string(FALLBACK_LANGUAGE)] = BuiltinLocalization::English();
    Install(std::move(table));
}

// The new table has to be in place before UseLanguage, which searches it for the stored code.
// Clearing `reported` lets a key that is missing from the new table be logged again.
void Localization::Install(std::map<std::string, Section, std::less<>> table) {
    Current().translations = std::move(table);
    Current().reported.clear();
    UseLanguage(GameManager::Language());
}

// False means the built-in texts were installed, not that there is no table.
bool Localization::LoadShipped() {
    std::string source(TABLE_PATH);
    auto text = engine::Resources::LoadText(source);
    if (!text) {
        UseBuiltin(source, "the file is missing");
        return false;
    }
    return Load(*text, source);
}

// Only the requested code is lower-cased; the table's codes are compared as they stand, so a
// section must be written in lower case to be chosen.
void Localization::UseLanguage(std::string_view code) {
    std::string lower = Lower(code);
    if (Current().translations.find(lower) != Current().translations.end()) {
        Current().language = lower;
        return;
    }
    engine::Log::Warning("Language '" + std::string(code) +
                         "' is not in the localization table; using 'en'.");
    Current().language = std::string(FALLBACK_LANGUAGE);
}

std::vector<std::string> Localization::Languages() {
    EnsureLoaded();
    std::vector<std::string> codes;
    for (const auto& [code, section] : Current().translations) {
        codes.push_back(code);
    }
    return codes;
}

// Both a parsed table and the built-in one hold at least "en", so IsLoaded is true after one load
// and later lookups do not read the resource again.
void Localization::EnsureLoaded() {
    if (!IsLoaded()) {
        LoadShipped();
    }
}

// The result points into the live table and holds only until the next Install; GetLine copies the
// text before returning it. Null means that the section or the key is absent.
const std::string* Localization::Find(std::string_view section, std::string_view key) {
    auto at = Current().translations.find(section);
    if (at == Current().translations.end()) {
        return nullptr;
    }
    auto entry = at->second.find(key);
    return entry != at->second.end() ? &entry->second : nullptr;
}

std::string Localization::GetLine(std::string_view key) {
    EnsureLoaded();
    if (const std::string* text = Find(Current().language, key)) {
        return *text;
    }
    if (const std::string* text = Find(FALLBACK_LANGUAGE, key)) {
        return *text;
    }
    // insert reports true only for a key not yet in the set, so a text asked for every frame is
    // logged once.
    if (Current().reported.insert(std::string(key)).second) {
        engine::Log::Warning("Localization key '" + std::string(key) + "' is missing.");
    }
    return std::string(key);
}

std::string Localization::GetLine(std::string_view key, const std::vector<std::string>& parameters) {
    return Format(GetLine(key), parameters, key);
}

// Copies the text while replacing placeholders: "ROUND {0}" with {"3"} gives "ROUND 3". Parameters
// that no placeholder names are ignored.
std::string Localization::Format(std::string_view text, const std::vector<std::string>& parameters,
                                 std::string_view key) {
    std::string out;
    out.reserve(text.size() + 16);
    // Drops the output built so far and returns the whole original text. The "format:" prefix
    // keeps these entries apart from the missing keys kept in the same set.
    auto fail = [&](const std::string& reason) {
        std::string name(key.empty() ? text : key);
        if (Current().reported.insert("format:" + name).second) {
            engine::Log::Warning("Failed to format '" + name + "': " + reason + ".");
        }
        return std::string(text);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // "}}" gives one brace, and a lone '}' is copied as it is.
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                ++i;
            }
            out += '}';
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t close = text.find('}', i);
        if (close == std::string_view::npos) {
            return fail("a '{' is not closed");
        }
        // For "{0,5}" the item is "0,5" and the index part "0". An empty or non-digit index, as in
        // "{}" or "{name}", fails.
        std::string_view item = text.substr(i + 1, close - i - 1);
        std::string_view indexPart = item.substr(0, item.find_first_of(",:"));
        if (indexPart.empty() || !std::all_of(indexPart.begin(), indexPart.end(), [](char d) {
                return std::isdigit(static_cast<unsigned char>(d));
            })) {
            return fail("'{" + std::string(item) + "}' is no placeholder");
        }
        size_t index = 0;
        std::from_chars(indexPart.data(), indexPart.data() + indexPart.size(), index);
        if (index >= parameters.size()) {
            return fail("it needs parameter " + std::to_string(index) + " and has " +
                        std::to_string(parameters.size()));
        }
        std::string value = parameters[index];
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            // The width runs up to a ':' if there is one. Without it find gives npos, the count
            // becomes huge and substr stops at the item's end. What follows the ':' has no effect
            // on the value.
            std::string_view widthPart = item.substr(comma + 1, item.find(':') - comma - 1);
            int width = 0;
            auto [end, error] = std::from_chars(widthPart.data(), widthPart.data() + widthPart.size(), width);
            if (error != std::errc() || end != widthPart.data() + widthPart.size()) {
                return fail("'{" + std::string(item) + "}' has a bad width");
            }
            size_t pad = static_cast<size_t>(std::abs(width));
            if (value.size() < pad) {
                // A positive width pads on the left, a negative one on the right: "42" becomes "
                // 42" with "{0,5}" and "42   " with "{0,-5}". Longer values are not cut.
                value = width > 0 ? std::string(pad - value.size(), ' ') + value
                                  : value + std::string(pad - value.size(), ' ');
            }
        }
        out += value;
        // The loop's ++i then steps past the '}'. The inserted value is not scanned, so braces
        // inside a parameter stay literal.
        i = close;
    }
    return out;
}

void Localization::OnCreate() {
    if (json.empty()) {
        LoadShipped();
    } else {
        Load(json, "localization table of " + Owner().Name());
    }
}

} // namespace game
