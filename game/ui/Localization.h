// The table of interface texts: language code -> key -> text, read from a JSON document
// ({"en": {"game_round": "ROUND {0}", ...}, "tr": {...}, ...}). Screens never hold texts of their own: labels
// carry keys (LocalizedLabel) and code asks GetLine. Texts may hold "{0}", "{1}" ... filled by GetLine with
// parameters (composite format: "{{" and "}}" are literal braces, "{0,5}" pads to 5 characters), and the
// rich-text label's inline tags.
//
// Which section is read: the player's stored language ("language", upper-case codes from the picker, "en" by
// default), matched to the table's codes without regard to case; a language the table lacks reads "en". A key
// missing from the language's section falls back to its "en" text; a key missing from "en" too shows the key
// itself and is logged once. A table that does not parse (or has no "en" section) is replaced by the built-in
// English table (BuiltinLocalization), with a log line.
//
// The table belongs to the current world and lives as long as it. The Localization component in the splash
// scene (re)loads it on creation, that is on every start and restart; a lookup before any load reads the
// shipped table. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/WorldService.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Localization : public engine::Component {
public:
    static constexpr std::string_view TABLE_PATH = "Localization/localization";
    static constexpr std::string_view FALLBACK_LANGUAGE = "en";

    using Section = std::map<std::string, std::string, std::less<>>;

    // The table's JSON text, set by the scene builder; empty reads the shipped table at TABLE_PATH.
    std::string json;

    // The code of the section read (a key of the table).
    static const std::string& CurrentLanguage() { return Current().language; }

    static std::string GetLine(std::string_view key);
    static std::string GetLine(std::string_view key, const std::vector<std::string>& parameters);

    // Replaces the table with the parsed text (or the built-in one when it does not parse; `source` names it
    // in the log line) and picks the section of the stored language. Returns whether the text parsed.
    static bool Load(std::string_view text, std::string_view source);
    // Load of the shipped table.
    static bool LoadShipped();
    static bool IsLoaded() { return !Current().translations.empty(); }
    // Picks the section of `code` (any case); a code the table lacks picks "en" (logged).
    static void UseLanguage(std::string_view code);
    // The language codes of the table, sorted.
    static std::vector<std::string> Languages();
    static std::string Format(std::string_view text, const std::vector<std::string>& parameters,
                              std::string_view key = {});

    void OnCreate() override;

private:
    struct Table : engine::WorldService {
        std::map<std::string, Section, std::less<>> translations;
        std::string language;
        std::set<std::string, std::less<>> reported; // missing keys and bad formats already logged
    };
    static Table& Current();

    static const std::string* Find(std::string_view section, std::string_view key);
    static void EnsureLoaded();
    static void UseBuiltin(std::string_view source, const std::string& reason);
    static void Install(std::map<std::string, Section, std::less<>> table);
};

} // namespace game
