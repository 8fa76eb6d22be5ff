// Every report the game may leave in events.jsonl, in the form it is sent: the analytics catalogue (names,
// parameters and their order, user properties, the play-analytics ad, resource and progression events, the
// social and attribution reports) and the other desktop stand-ins' records (haptics, browser, store review,
// push). Tests run it over a whole recorded run, so a renamed event, a parameter sent in the wrong form or a
// report nobody catalogued fails there instead of on a dashboard.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

class EventCatalogue {
public:
    // What is wrong with one recorded line; empty when it is a catalogued report in its catalogued form.
    static std::string Check(const nlohmann::ordered_json& line);
    // Every problem of a run: each line on its own, and the order rule that a reward's "Rw_watched" is
    // directly followed (among the analytics events) by one of the seven reward events.
    static std::vector<std::string> CheckAll(const std::vector<nlohmann::ordered_json>& lines);
};

} // namespace testing_support
