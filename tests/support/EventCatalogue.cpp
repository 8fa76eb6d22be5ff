/*
 * Holds recorded reports against a fixed catalogue and describes the first thing wrong with a
 * line, where an empty string means nothing is. CheckLine picks the rule by service and kind and
 * passes analytics and play-analytics events to their own checkers; what no rule claims ends in a
 * "not in the catalogue" message. CheckAll adds a second pass over the analytics event names for
 * the order rule. Some expected values come from SdkConfig and ShopData, so the result depends on
 * the configuration and shop data in use when the check runs.
 */
#include "tests/support/EventCatalogue.h"

#include "game/meta/ShopData.h"
#include "sdk/config/SdkConfig.h"

#include <regex>
#include <set>

namespace testing_support {
namespace {

using Json = nlohmann::ordered_json;

// Used twice: a name listed here is accepted as an event, and CheckAll then also demands
// "Rw_watched" directly before it.
const std::set<std::string> REWARD_EVENTS = {
    "Rw_watched_joker",           "Rw_watched_double_coin", "Rw_watched_revive",     "Rw_watched_store_coin",
    "Rw_watched_store_character", "Rw_watched_store_hat",   "Rw_watched_bonus_claim"};
const std::set<std::string> PLACEMENTS = {"%50 Button", "You Win Button", "Earn Gem", "Character Unlock (Ad)",
                                          "Hat Unlock (Ad)"};
const std::set<std::string> USER_PROPERTIES = {"gems", "current_level", "current_tournament",
                                               "unlocked_characters", "unlocked_hats"};
const std::set<std::string> REVIEW_ERRORS = {"NoError", "PlayStoreNotFound", "NetworkError",
                                             "PlayStoreVersionOutdated", "InternalError"};

// The contains test must come first, because operator[] on a const Json must not be used with a
// key that is missing.
bool IsString(const Json& line, const char* key) {
    return line.contains(key) && line[key].is_string();
}
// Stricter than IsString: the empty string fails here. Rules use IsString where an empty value is
// allowed.
bool IsText(const Json& line, const char* key) {
    return IsString(line, key) && !line[key].get<std::string>().empty();
}
// A missing field and one of another type both read as "", so a caller can compare without testing
// first. A number sent where text is expected therefore fails the comparison.
std::string Text(const Json& line, const char* key) {
    return IsString(line, key) ? line[key].get<std::string>() : std::string();
}
// regex_match must cover the whole text, so the patterns need no anchors.
bool Matches(const std::string& text, const char* pattern) {
    return std::regex_match(text, std::regex(pattern));
}
// The fields of a line besides "t", "service" and "kind" are exactly `keys`.
bool HasFields(const Json& line, std::set<std::string> keys) {
    std::set<std::string> seen;
    for (const auto& [key, value] : line.items()) {
        if (key != "t" && key != "service" && key != "kind") {
            seen.insert(key);
        }
    }
    // The sets compare without regard to the order of fields in the line; only ad_impression's
    // parameter list has a fixed order.
    return seen == keys;
}

bool IsItemName(const std::string& type, const std::string& name) {
    const game::ShopData* shop = game::ShopData::Load();
    // Without shop data there is nothing to compare with, so any name that is not empty passes.
    if (shop == nullptr) {
        return !name.empty();
    }
    if (type == "character") {
        for (const auto& item : shop->modelItems) {
            if (item.name == name) {
                return true;
            }
        }
    } else if (type == "hat") {
        for (const auto& item : shop->hatItems) {
            if (item.name == name) {
                return true;
            }
        }
    }
    // Reached for an unknown name and also for a type other than character or hat.
    return false;
}

std::string CheckAnalyticsEvent(const Json& line) {
    std::string name = Text(line, "name");
    if (name == "ad_impression") {
        if (!HasFields(line, {"name", "parameters"}) || !line["parameters"].is_array()) {
            return "ad_impression without its parameter list";
        }
        // The position matters, not just the name: the value checks below rely on index 0 being
        // the platform, 4 the value and 5 the currency.
        const char* order[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
        const Json& list = line["parameters"];
        // Must precede the loop and the fixed indices below, which reach up to list[5].
        if (list.size() != 6) {
            return "ad_impression with " + std::to_string(list.size()) + " parameters";
        }
        for (size_t i = 0; i < 6; ++i) {
            // Asking for "value" here is what allows the const lookups of list[i]["value"] after
            // the loop.
            if (!list[i].is_object() || Text(list[i], "name") != order[i] || !list[i].contains("value")) {
                return std::string("ad_impression parameter ") + std::to_string(i) + " is not " + order[i];
            }
        }
        if (!list[4]["value"].is_number() || list[5]["value"] != "USD" ||
            list[0]["value"] != sdk::SdkConfig::Instance().GetString("adPlatformName") ||
            !IsText(list[1], "value") || !IsText(list[2], "value") || !IsText(list[3], "value")) {
            return "ad_impression parameter values out of form";
        }
        return {};
    }
    // From here on an event may carry its name and nothing else, so parameters added to one are
    // reported even if its name is known.
    if (!HasFields(line, {"name"})) {
        return "name-only event '" + name + "' carries more";
    }
    // The level number must not start with a zero: "level12_completed" passes, "level0_completed"
    // and "level07_completed" do not.
    if (name == "Rw_watched" || REWARD_EVENTS.count(name) != 0 || name == "zoom" || name == "react" ||
        Matches(name, "level[1-9][0-9]*_completed")) {
        return {};
    }
    return "event '" + name + "' is not in the catalogue";
}

std::string CheckPlayAnalytics(const std::string& kind, const Json& line) {
    if (kind == "initialize") {
        return HasFields(line, {}) ? "" : "initialize carries fields";
    }
    if (kind == "progression") {
        if (!HasFields(line, {"status", "progression"}) || Text(line, "status") != "complete" ||
            !Matches(Text(line, "progression"), "Level_[1-9][0-9]*")) {
            return "progression out of form";
        }
        return {};
    }
    if (kind == "ad") {
        if (!HasFields(line, {"action", "adType", "network", "placement"}) ||
            Text(line, "adType") != "RewardedVideo") {
            return "ad event out of form";
        }
        // A show event only needs some network name, and its placement may hold anything. A reward
        // event below must name the configured network and a listed placement.
        if (Text(line, "action") == "show") {
            return IsText(line, "network") ? "" : "show event without a network";
        }
        if (Text(line, "action") != "reward_received") {
            return "ad action '" + Text(line, "action") + "'";
        }
        if (Text(line, "network") != sdk::SdkConfig::Instance().GetString("playAnalyticsAdNetwork", "ads")) {
            return "reward event with network '" + Text(line, "network") + "'";
        }
        return PLACEMENTS.count(Text(line, "placement")) != 0
                   ? ""
                   : "reward event with placement '" + Text(line, "placement") + "'";
    }
    if (kind == "resource") {
        // HasFields runs first so that "amount" is known to exist, and the number test keeps
        // get<double> below from throwing.
        if (!HasFields(line, {"flow", "currency", "amount", "itemType", "itemId"}) ||
            !line["amount"].is_number()) {
            return "resource event out of form";
        }
        std::string flow = Text(line, "flow");
        std::string currency = Text(line, "currency");
        std::string type = Text(line, "itemType");
        std::string id = Text(line, "itemId");
        double amount = line["amount"].get<double>();
        // Gems from finishing must be more than zero: source/gems/reward/finish with 25 passes,
        // with 0 it falls through to the message at the end.
        if (flow == "source" && currency == "gems" && type == "reward" &&
            (id == "finish" || id == "finishVideoAd") && amount > 0.0) {
            return {};
        }
        // Comparing a double with == is exact here, since 500 has an exact binary form.
        if (flow == "source" && currency == "gems" && type == "reward" && id == "videoAd" &&
            amount == 500.0) {
            return {};
        }
        // Gem purchases may cost zero, but the item must exist in the shop under the given type.
        if (flow == "sink" && currency == "gems" && (type == "character" || type == "hat") && amount >= 0.0 &&
            IsItemName(type, id)) {
            return {};
        }
        // An item paid for by video carries no price: sink/video/hat with amount 1 matches no rule
        // and is reported.
        if (flow == "sink" && currency == "video" && (type == "character" || type == "hat") &&
            amount == 0.0 && IsItemName(type, id)) {
            return {};
        }
        return "resource event " + flow + "/" + currency + "/" + type + "/" + id + " is not in the catalogue";
    }
    return "play_analytics kind '" + kind + "'";
}

std::string CheckLine(const Json& line) {
    // The object test comes first, as the lookups need one. A time stamp with a fraction is
    // refused too.
    if (!line.is_object() || !line.contains("t") || !line["t"].is_number_integer()) {
        return "no time stamp";
    }
    std::string service = Text(line, "service");
    std::string kind = Text(line, "kind");
    if (service == "analytics" && kind == "event") {
        return CheckAnalyticsEvent(line);
    }
    if (service == "analytics" && kind == "user_property") {
        // The value must be sent as text: "120" passes, while the number 120 reads as "" through
        // Text and fails the pattern.
        if (!HasFields(line, {"name", "value"}) || USER_PROPERTIES.count(Text(line, "name")) == 0 ||
            !Matches(Text(line, "value"), "-?[0-9]+")) {
            return "user property out of form";
        }
        return {};
    }
    if (service == "play_analytics") {
        return CheckPlayAnalytics(kind, line);
    }
    if (service == "social") {
        if (kind == "initialize") {
            return HasFields(line, {"appId"}) && IsText(line, "appId") ? "" : "social initialize out of form";
        }
        if (kind == "activate_app") {
            return HasFields(line, {}) ? "" : "activate_app carries fields";
        }
        // An unknown social kind returns from none of these branches and ends at the catalogue
        // message at the bottom; attribution works the same way.
        if (kind == "app_event") {
            // "value" has to be present and null, not left out, because HasFields counts it among
            // the required keys.
            bool ok = HasFields(line, {"name", "value", "parameters"}) &&
                      Text(line, "name") == "android_button_click" && line["value"].is_null() &&
                      line["parameters"].is_object() && line["parameters"].empty();
            return ok ? "" : "social app event out of form";
        }
    }
    if (service == "attribution") {
        if (kind == "start") {
            bool ok = HasFields(line, {"appToken", "environment"}) &&
                      Matches(Text(line, "appToken"), "[a-z0-9]{12}") &&
                      Text(line, "environment") == "production";
            return ok ? "" : "attribution start out of form";
        }
        if (kind == "ad_revenue") {
            // Network and unit must have text, but the placement may be an empty string.
            bool ok =
                HasFields(line, {"source", "revenue", "currency", "network", "unit", "placement"}) &&
                line["revenue"].is_number() && Text(line, "currency") == "USD" &&
                Text(line, "source") == sdk::SdkConfig::Instance().GetString("attributionAdRevenueSource") &&
                IsText(line, "network") && IsText(line, "unit") && IsString(line, "placement");
            return ok ? "" : "attribution ad revenue out of form";
        }
    }
    if (service == "haptics" && kind == "impact") {
        std::string strength = Text(line, "strength");
        bool ok = HasFields(line, {"strength"}) &&
                  (strength == "light" || strength == "medium" || strength == "heavy");
        return ok ? "" : "haptics impact out of form";
    }
    if (service == "browser" && kind == "open_url") {
        return HasFields(line, {"url"}) && Matches(Text(line, "url"), "https?://[!-~]+")
                   ? ""
                   : "open_url out of form";
    }
    if (service == "store_review" && (kind == "request_flow" || kind == "launch_flow")) {
        // The ticket must be a string but may be empty; the error must be one of the listed names,
        // NoError included.
        bool ok = HasFields(line, {"error", "ticket"}) && REVIEW_ERRORS.count(Text(line, "error")) != 0 &&
                  IsString(line, "ticket");
        return ok ? "" : "store review step out of form";
    }
    if (service == "push" && (kind == "subscribe" || kind == "unsubscribe")) {
        // Letters only after the prefix: "/topic_en" and "/topic_TR" pass, a second underscore or
        // a digit does not.
        return HasFields(line, {"topic"}) && Matches(Text(line, "topic"), "/topic_[A-Za-z]+")
                   ? ""
                   : "push topic out of form";
    }
    return "report " + service + "/" + kind + " is not in the catalogue";
}

} // namespace

std::string EventCatalogue::Check(const nlohmann::ordered_json& line) {
    std::string problem = CheckLine(line);
    // The whole line is appended to the problem so that a failed test shows the report itself.
    return problem.empty() ? problem : problem + ": " + line.dump();
}

std::vector<std::string> EventCatalogue::CheckAll(const std::vector<nlohmann::ordered_json>& lines) {
    std::vector<std::string> problems;
    std::vector<std::string> events; // the analytics event names, in order
    for (const auto& line : lines) {
        if (std::string problem = Check(line); !problem.empty()) {
            problems.push_back(problem);
        }
        // An event is kept for the order check even if its own form was wrong, so one bad line
        // does not also upset the pairing of its neighbours.
        if (line.is_object() && Text(line, "service") == "analytics" && Text(line, "kind") == "event") {
            events.push_back(Text(line, "name"));
        }
    }
    // Both directions are checked. For zoom, Rw_watched, react, Rw_watched_revive, event 1 is
    // reported because react follows it, and event 3 because react precedes it. The numbers count
    // analytics events, not recorded lines, and an "Rw_watched" at the very end is reported as
    // well.
    for (size_t i = 0; i < events.size(); ++i) {
        bool rewardNext = i + 1 < events.size() && REWARD_EVENTS.count(events[i + 1]) != 0;
        if (events[i] == "Rw_watched" && !rewardNext) {
            problems.push_back("\"Rw_watched\" (event " + std::to_string(i) +
                               ") not followed by its reward event");
        }
        bool afterWatched = i > 0 && events[i - 1] == "Rw_watched";
        if (REWARD_EVENTS.count(events[i]) != 0 && !afterWatched) {
            problems.push_back("\"" + events[i] + "\" (event " + std::to_string(i) +
                               ") without \"Rw_watched\" before");
        }
    }
    return problems;
}

} // namespace testing_support
