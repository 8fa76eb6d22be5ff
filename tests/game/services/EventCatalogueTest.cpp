// The journey's event check itself: catalogued reports in their form pass; a name, a parameter order, a value
// form or a report kind the catalogue does not have fails, and so does a reward event out of its pair.
#include "tests/support/EventCatalogue.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::EventCatalogue;
using Json = nlohmann::ordered_json;

namespace {

// Gives a hand-written report the time stamp that the check demands, so the cases can leave it
// out. The ordered JSON type keeps insertion order, so "t" comes first and the other fields follow
// as written.
Json Line(const std::string& text) {
    // Malformed text throws here, so a typo in a case fails the test instead of passing as a
    // rejected report.
    Json line = Json::parse(text);
    Json out = {{"t", 1766000000000}};
    for (auto& [key, value] : line.items()) {
        out[key] = value;
    }
    return out;
}

} // namespace

TEST(EventCatalogueTest, CataloguedReportsPassAndOthersFail) {
    testing_support::TestWorld world("event-catalogue");
    // Several rejected rows repeat an accepted one with a single detail changed: level 0 for level
    // 12, the gems property as the number 1250 for the string "1250", an amount of 400 for 500,
    // "Earn Gems" for "Earn Gem", or ad_source ahead of ad_platform. Keep new rejected rows that
    // close to a valid one, so that it is clear which rule turned them down.
    const struct {
        const char* line;
        // The expected verdict: true where Check must return an empty result, false where it must
        // return a complaint.
        bool ok;
    } cases[] = {
        {R"({"service":"analytics","kind":"event","name":"Rw_watched_joker"})", true},
        {R"({"service":"analytics","kind":"event","name":"level12_completed"})", true},
        {R"({"service":"analytics","kind":"event","name":"level0_completed"})", false},
        {R"({"service":"analytics","kind":"event","name":"rw_watched"})", false},
        {R"({"service":"analytics","kind":"event","name":"zoom","parameters":[]})", false},
        {R"({"service":"analytics","kind":"event","name":"ad_impression","parameters":[
            {"name":"ad_platform","value":"TestMediation"},{"name":"ad_source","value":"net"},
            {"name":"ad_unit_name","value":"unit"},{"name":"ad_format","value":"REWARDED"},
            {"name":"value","value":0.0125},{"name":"currency","value":"USD"}]})",
         true},
        {R"({"service":"analytics","kind":"event","name":"ad_impression","parameters":[
            {"name":"ad_platform","value":"TestMediation"},{"name":"ad_source","value":"net"},
            {"name":"ad_unit_name","value":"unit"},{"name":"ad_format","value":"REWARDED"},
            {"name":"value","value":"0.0125"},{"name":"currency","value":"USD"}]})",
         false},
        {R"({"service":"analytics","kind":"event","name":"ad_impression","parameters":[
            {"name":"ad_source","value":"net"},{"name":"ad_platform","value":"TestMediation"},
            {"name":"ad_unit_name","value":"unit"},{"name":"ad_format","value":"REWARDED"},
            {"name":"value","value":0.0125},{"name":"currency","value":"USD"}]})",
         false},
        {R"({"service":"analytics","kind":"user_property","name":"gems","value":"1250"})", true},
        {R"({"service":"analytics","kind":"user_property","name":"gems","value":1250})", false},
        {R"({"service":"analytics","kind":"user_property","name":"coins","value":"1"})", false},
        {R"({"service":"play_analytics","kind":"initialize"})", true},
        {R"({"service":"play_analytics","kind":"progression","status":"complete","progression":"Level_3"})",
         true},
        {R"({"service":"play_analytics","kind":"progression","status":"start","progression":"Level_3"})",
         false},
        {R"({"service":"play_analytics","kind":"ad","action":"reward_received","adType":"RewardedVideo",
            "network":"test-ads","placement":"Earn Gem"})",
         true},
        {R"({"service":"play_analytics","kind":"ad","action":"reward_received","adType":"RewardedVideo",
            "network":"test-ads","placement":"Earn Gems"})",
         false},
        {R"({"service":"play_analytics","kind":"resource","flow":"source","currency":"gems","amount":500,
            "itemType":"reward","itemId":"videoAd"})",
         true},
        {R"({"service":"play_analytics","kind":"resource","flow":"source","currency":"gems","amount":400,
            "itemType":"reward","itemId":"videoAd"})",
         false},
        {R"({"service":"play_analytics","kind":"resource","flow":"sink","currency":"video","amount":0,
            "itemType":"hat","itemId":"no such hat"})",
         false},
        {R"({"service":"social","kind":"app_event","name":"android_button_click","value":null,"parameters":{}})",
         true},
        {R"({"service":"social","kind":"app_event","name":"play_click","value":null,"parameters":{}})",
         false},
        {R"({"service":"attribution","kind":"start","appToken":"q3k8m2x7v1zt","environment":"production"})",
         true},
        {R"({"service":"attribution","kind":"start","appToken":"Q3K8","environment":"production"})", false},
        {R"({"service":"haptics","kind":"impact","strength":"heavy"})", true},
        {R"({"service":"browser","kind":"open_url","url":"file:///etc/passwd"})", false},
        {R"({"service":"store_review","kind":"request_flow","error":"NoError","ticket":"desktop-review-1"})",
         true},
        {R"({"service":"push","kind":"subscribe","topic":"/topic_TR"})", true},
        {R"({"service":"cloud_storage","kind":"download"})", false},
    };
    // Both directions are tested, since a false row fails when Check finds nothing to object to.
    // What the complaint says is not compared, and the row's own text is printed on failure.
    for (const auto& c : cases) {
        EXPECT_EQ(EventCatalogue::Check(Line(c.line)).empty(), c.ok) << c.line;
    }
    // Parsed directly rather than through Line, so "t" is absent. The same haptics report passes
    // in the table above, which leaves the missing time as the only reason to reject it.
    Json noTime = Json::parse(R"({"service":"haptics","kind":"impact","strength":"heavy"})");
    EXPECT_FALSE(EventCatalogue::Check(noTime).empty());
}

TEST(EventCatalogueTest, ARewardEventComesDirectlyAfterRwWatched) {
    testing_support::TestWorld world("event-catalogue-order");
    // The raw string ends just after the opening quote of the name, and the last piece closes the
    // quote and the object. The name goes in unescaped, so it must not contain a quote or a
    // backslash.
    auto event = [](const char* name) {
        return Line(std::string(R"({"service":"analytics","kind":"event","name":")") + name + "\"}");
    };
    Json haptic = Line(R"({"service":"haptics","kind":"impact","strength":"light"})");
    // The pair is judged among the analytics events: a haptic pulse written between the two does
    // not separate them.
    EXPECT_TRUE(EventCatalogue::CheckAll({event("Rw_watched"), haptic, event("Rw_watched_revive")}).empty());
    // An event in between breaks both halves: Rw_watched is not followed by its reward event, and
    // Rw_watched_revive does not directly follow Rw_watched. That gives two complaints, one for
    // each half.
    EXPECT_EQ(
        EventCatalogue::CheckAll({event("Rw_watched"), event("zoom"), event("Rw_watched_revive")}).size(),
        2u);
    // Each half alone gives one complaint, so the rule works both ways: no reward event without
    // Rw_watched before it, and no Rw_watched left open at the end of the log.
    EXPECT_EQ(EventCatalogue::CheckAll({event("Rw_watched_joker")}).size(), 1u);
    EXPECT_EQ(EventCatalogue::CheckAll({event("Rw_watched")}).size(), 1u);
}
