// A scene's background read (ScenePreloads::Models): what the world's cache holds already is not read a
// second time, the rest is read by the job and reaches the cache only through its commit step.
#include "game/core/ScenePreloads.h"

#include "engine/io/Resources.h"
#include "engine/render/Model.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Model;
using engine::Resources;

TEST(ScenePreloads, WhatTheWorldHoldsIsNotReadAgainAndTheRestComesWithTheCommit) {
    testing_support::TestWorld world("scene-preloads");
    // Held by the scene on screen, under a path with no file behind it: a read would fail and say so.
    auto held = Model::Load("Devices/AnswerPad");
    ASSERT_NE(held, nullptr);
    Resources::Keep(world.World(), "Nowhere/Held", held);

    testing_support::LogCapture log;
    engine::SceneLoad::Preload job =
        game::ScenePreloads::Models({"Nowhere/Held", "QuestionBase1", "Nowhere/Missing"});
    int reports = 0;
    engine::SceneLoad::Commit commit = job([&reports](float) { ++reports; });
    EXPECT_EQ(reports, 2) << "two models were left to read";
    EXPECT_EQ(log.Count("Failed to load model 'Nowhere/Held'"), 0) << "held, so not read again";
    EXPECT_EQ(log.Count("Failed to load model 'Nowhere/Missing': no such file."), 1);
    EXPECT_FALSE(Resources::IsLoaded<Model>("QuestionBase1")) << "read into the job's own list";

    ASSERT_TRUE(commit);
    commit(world.World());
    EXPECT_TRUE(Resources::IsLoaded<Model>("QuestionBase1"));
    EXPECT_EQ(Model::Load("Nowhere/Held"), held);
}
