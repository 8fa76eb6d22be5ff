// The command line: known options, extras for the layers above, and malformed lines.
#include <gtest/gtest.h>

#include "engine/app/AppOptions.h"

using engine::AppOptions;

// "--cloud" has no field of its own here and is read back through Extra, which returns the given
// fallback for an option that was not on the line.
TEST(AppOptionsTest, ParsesKnownOptionsAndKeepsExtras) {
    std::string error;
    AppOptions o = AppOptions::Parse({"--headless", "--frames", "120", "--seconds", "2.5", "--data-dir", "/tmp/d",
                                      "--seed", "9", "--cloud", "file:///x"},
                                     error);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed.value_or(0), 9u);
    EXPECT_EQ(o.Extra("cloud"), "file:///x");
    EXPECT_EQ(o.Extra("missing", "fallback"), "fallback");
}

TEST(AppOptionsTest, RejectsMalformedLines) {
    // In order: a missing value, a value that is no number, a negative count, a word without
    // dashes, and digits followed by a letter.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "abc"}, {"--frames", "-3"}, {"stray"}, {"--seed", "1x"}};
    for (const auto& args : bad) {
        std::string error;
        AppOptions::Parse(args, error);
        EXPECT_FALSE(error.empty()) << args[0];
    }
}
