// The command line: known options, options declared by the layers above, and lines that must be refused.
#include "engine/core/AppOptions.h"

#include <gtest/gtest.h>

using engine::AppOptions;
using engine::OptionLayer;

namespace {

// Runs argument lists through AppOptions::Parse and checks either the typed fields or the error
// text it hands back. The table here plays two layers above the engine and goes to both Parse and
// Usage, so what is accepted and what the help prints come from one declaration. An entry holds
// the option's name, the placeholder for its value and a help text. An empty placeholder makes the
// option a flag that takes no value.
const std::vector<OptionLayer> LAYERS = {
    {"sdk", {{"cloud", "URL", "the cloud"}}},
    {"game", {{"credits", "", "a flag"}, {"story", "FILE", "a file"}}},
};

} // namespace

TEST(AppOptionsTest, ParsesKnownOptionsAndDeclaredOnes) {
    std::string error;
    AppOptions o =
        AppOptions::Parse({"--headless", "--frames", "120", "--seconds", "2.5", "--data-dir", "/tmp/d",
                           "--seed", "9", "--cloud", "file:///x", "--credits", "--story", "s.jsonl"},
                          LAYERS, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.dataDir.string(), "/tmp/d");
    // The seed may be absent, and the 0 given here makes a lost seed fail against 9.
    EXPECT_EQ(o.seed.value_or(0), 9u);
    EXPECT_EQ(o.Extra("cloud"), "file:///x");
    // A flag has no value on the line, so its presence reads as "1" and the "--story" after it is
    // not swallowed.
    EXPECT_EQ(o.Extra("credits"), "1");
    EXPECT_EQ(o.Extra("story"), "s.jsonl");
    EXPECT_EQ(o.Extra("missing", "fallback"), "fallback");
}

TEST(AppOptionsTest, RefusesMalformedUnknownAndEmpty) {
    struct Case {
        std::vector<std::string> args;
        std::string message; // part of the error text
    };
    const std::vector<Case> bad = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "abc"}, "bad value"},
        {{"--frames", "-3"}, "bad value"},
        {{"stray"}, "unexpected argument"},
        {{"--seed", "1x"}, "bad value"},
        {{"--headless", "--secnds", "5"}, "unknown option '--secnds' (did you mean --seconds?)"},
        {{"--ui-dump", "x"}, "unknown option '--ui-dump'"}, // not declared by these layers
        {{"--data-dir", ""}, "not an empty text"},
        {{"--story", ""}, "not an empty text"},
        {{"--credits", "1"}, "unexpected argument '1'"},
    };
    // Each message is looked for as a part of the error, so the wording around it is free.
    // "--credits 1" fails because the flag takes no value, which leaves "1" over as a stray
    // argument.
    for (const Case& c : bad) {
        std::string error;
        AppOptions o = AppOptions::Parse(c.args, LAYERS, error);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.args[0] << ": " << error;
        EXPECT_TRUE(o.dataDir.empty());
    }
    // The engine-only parse knows none of the layers' options.
    std::string error;
    AppOptions::Parse({"--cloud", "file:///x"}, error);
    EXPECT_NE(error.find("unknown option '--cloud'"), std::string::npos) << error;
}

TEST(AppOptionsTest, UsageListsEveryLayer) {
    std::string usage = AppOptions::Usage("brello", LAYERS);
    for (const char* part :
         {"usage: brello", "engine:", "--data-dir DIR", "sdk:", "--cloud URL", "game:", "--credits "}) {
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
}
