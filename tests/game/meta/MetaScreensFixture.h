// A headless world with the app-wide managers the progression screens use (game manager with a fresh save
// record, level manager, character builder, ad service with an ad ready at once) and the game's build list,
// so a test opens the Shop, ChestRoom or Map scene as the game does and drives it through its buttons and
// ads.
#pragma once

#include "game/core/GameScene.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace meta_tests {

class MetaScreensFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Open(game::GameScene scene);
    int Scene();
    // Taps a button by its object path (press and release over it).
    bool Tap(const std::string& path);
    // Waits for a loaded ad, then taps a button that asks for one.
    bool TapForAd(const std::string& path);
    // Plays the test ad on screen to its reward and closes it (or closes it early: no reward).
    void WatchAd(bool toTheEnd = true);
    std::vector<nlohmann::ordered_json> Events(const std::string& service, const std::string& kind);
    std::vector<std::string> AdEventNames();

    testing_support::TestWorld world{"meta"};
};

} // namespace meta_tests
