/*
 * Checks how bench options given on the command line become a bench configuration. A table of
 * option maps goes through GameBench::Parse, which hands back a configuration, an error text, or
 * neither when no bench option is present. The second test goes one step earlier and checks that
 * AppOptions::Parse takes the vsync and window switches without an error.
 */
#include "game/bench/GameBench.h"

#include "engine/core/AppOptions.h"

#include <gtest/gtest.h>

using game::GameBench;

TEST(GameBenchTest, ParsesTheBenchAndItsCast) {
    // The kind, contestants and theme are compared only when a configuration comes back, so in
    // refused rows they are mere fillers.
    struct Case {
        std::map<std::string, std::string> extra;
        bool configured;
        bool error;
        GameBench::Kind kind;
        int contestants;
        int theme = 0;
    };
    // The rows pin the limits: 1 and 56 contestants pass while 0, 65 and "7x" are refused; theme 2
    // passes while 3 and -1 are refused. Both extras belong to the match bench, so they are errors
    // with the shop or with no bench at all.
    const Case cases[] = {
        {{}, false, false, GameBench::Kind::Match, 7},
        {{{"bench", "match"}}, true, false, GameBench::Kind::Match, 7},
        {{{"bench", "shop"}}, true, false, GameBench::Kind::Shop, 7},
        {{{"bench", "match"}, {"bench-contestants", "56"}}, true, false, GameBench::Kind::Match, 56},
        {{{"bench", "match"}, {"bench-contestants", "1"}}, true, false, GameBench::Kind::Match, 1},
        {{{"bench", "match"}, {"bench-contestants", "0"}}, false, true, GameBench::Kind::Match, 7},
        {{{"bench", "match"}, {"bench-contestants", "65"}}, false, true, GameBench::Kind::Match, 7},
        {{{"bench", "match"}, {"bench-contestants", "7x"}}, false, true, GameBench::Kind::Match, 7},
        {{{"bench", "shop"}, {"bench-contestants", "14"}}, false, true, GameBench::Kind::Match, 7},
        {{{"bench-contestants", "14"}}, false, true, GameBench::Kind::Match, 7},
        {{{"bench", "home"}}, false, true, GameBench::Kind::Match, 7},
        {{{"bench", "match"}, {"bench-theme", "2"}}, true, false, GameBench::Kind::Match, 7, 2},
        {{{"bench", "match"}, {"bench-theme", "3"}}, false, true, GameBench::Kind::Match, 7},
        {{{"bench", "match"}, {"bench-theme", "-1"}}, false, true, GameBench::Kind::Match, 7},
        {{{"bench", "shop"}, {"bench-theme", "1"}}, false, true, GameBench::Kind::Match, 7},
        {{{"bench-theme", "1"}}, false, true, GameBench::Kind::Match, 7},
    };
    for (const Case& c : cases) {
        engine::AppOptions options;
        options.extra = c.extra;
        std::string error;
        auto config = GameBench::Parse(options, error);
        std::string label = c.extra.count("bench") ? c.extra.at("bench") : "(none)";
        EXPECT_EQ(config.has_value(), c.configured) << label;
        EXPECT_EQ(!error.empty(), c.error) << label << ": " << error;
        if (config) {
            EXPECT_EQ(config->kind, c.kind) << label;
            EXPECT_EQ(config->contestants, c.contestants) << label;
            EXPECT_EQ(config->theme, c.theme) << label;
            // No row sets these two, so they must come out as the defaults.
            EXPECT_EQ(config->warmup, 120);
            EXPECT_EQ(config->frames, 600);
        }
    }
}

TEST(GameBenchTest, TheCommandLineDeclaresTheVsyncSwitch) {
    std::string error;
    // The returned options are dropped; only the error text matters here.
    engine::AppOptions::Parse({"--vsync", "off", "--window", "1080x1920"}, error);
    EXPECT_EQ(error, "");
}
