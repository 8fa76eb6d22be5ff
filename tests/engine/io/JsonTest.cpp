/*
 * Checks the JSON helpers over nlohmann's library: parsing and dumping that do not throw on bad
 * input, member reads that give a fallback when the type or range does not fit, and files that are
 * written whole and logged when they cannot be parsed.
 */
#include "engine/io/Json.h"

#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Json;
using nlohmann::json;
using nlohmann::ordered_json;

TEST(Json, ParseReportsErrorsWithoutThrowing) {
    std::string error;
    EXPECT_FALSE(Json::Parse("{\"a\": ", &error));
    EXPECT_NE(error.find("parse error"), std::string::npos);
    // The text must be one value and nothing more, so a valid start is not enough.
    EXPECT_FALSE(Json::Parse("{} trailing"));
    EXPECT_EQ((*Json::Parse("{\"a\":[1,2]}"))["a"][1], 2);
}

TEST(Json, OrderedKeepsKeyOrderAndDumpIsCompact) {
    // The plain json type sorts its keys and would put "Alpha" first; ordered_json keeps them as
    // read.
    auto parsed = Json::Parse<ordered_json>("{\"Gems\":0,\"CurrentTheme\":1,\"Alpha\":[true]}");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(Json::Dump(*parsed), "{\"Gems\":0,\"CurrentTheme\":1,\"Alpha\":[true]}");
    // The byte 0xFF cannot occur in UTF-8, and the library's dump throws on it by default. Here it
    // becomes the replacement character, three bytes long.
    json bad = {{"name", std::string("bad \xFF byte")}};
    EXPECT_EQ(Json::Dump(bad), "{\"name\":\"bad \xEF\xBF\xBD byte\"}"); // replaced, never thrown
}

TEST(Json, TypedMemberReadsFallBack) {
    json object = json::parse(R"({"i": 3, "neg": -2, "big": 4294967296, "f": 1.5, "s": "x", "b": true})");
    EXPECT_EQ(Json::Get<int>(object, "i", 0), 3);
    EXPECT_EQ(Json::Get<int>(object, "neg", 0), -2);
    EXPECT_EQ(Json::Get<int>(object, "big", 7), 7);     // out of range
    EXPECT_EQ(Json::Get<int>(object, "f", 7), 7);       // a float is no integer
    EXPECT_EQ(Json::Get<float>(object, "i", 0.f), 3.f); // an integer is a number
    // 1e300 is far beyond a float's largest value of about 3.4e38, so the fallback is returned and
    // not infinity; a double holds it.
    EXPECT_EQ(Json::Get<float>(json::parse(R"({"huge": 1e300})"), "huge", 2.f), 2.f);
    EXPECT_EQ(Json::Get<double>(json::parse(R"({"huge": 1e300})"), "huge", 2.0), 1e300);
    // A negative number must not wrap round to a huge unsigned one.
    EXPECT_EQ(Json::Get<unsigned>(object, "neg", 9u), 9u);
    EXPECT_EQ(Json::Get<std::string>(object, "s", ""), "x");
    EXPECT_EQ(Json::Get<std::string>(object, "i", "fallback"), "fallback");
    EXPECT_EQ(Json::Get<bool>(object, "b", false), true);
    EXPECT_EQ(Json::Get<bool>(object, "i", false), false);
    // Looking up a key in something that is no object also gives the fallback.
    EXPECT_EQ(Json::Get<int>(json::array({1}), "i", 5), 5);
    EXPECT_EQ(Json::Get<int>(object, "missing", 5), 5);
}

TEST(Json, FilesRoundTripAndBadFilesAreLogged) {
    auto dir = std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / "json";
    std::filesystem::remove_all(dir);
    ordered_json value = {{"z", 1}, {"a", {1, 2}}};
    // The folder was just removed, so the write has to create it.
    ASSERT_TRUE(Json::WriteFileAtomic(dir / "v.json", value));
    EXPECT_EQ(Json::ReadFile<ordered_json>(dir / "v.json"), value);

    testing_support::LogCapture log;
    ASSERT_TRUE(engine::Files::WriteTextAtomic(dir / "bad.json", "not json"));
    EXPECT_FALSE(Json::ReadFile(dir / "bad.json"));
    EXPECT_TRUE(log.Contains("Failed to parse '" + (dir / "bad.json").string() + "': "));
}
