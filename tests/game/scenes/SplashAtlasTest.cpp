// The splash's own atlas (Sprites/splash, written by the content tools) must show exactly what the UI atlas
// shows for the sprites both hold: the splash's first frame draws from it, and the screen must look as it did
// when the splash drew from the big atlas. What only one scene draws (the splash's logo, the chest room's
// glow and rays) is in that scene's atlas alone, not in the UI atlas every screen holds.
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "game/scenes/GameBoot.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

std::filesystem::path Assets() {
    return std::filesystem::path(BRELLO_SOURCE_DIR) / "assets";
}

std::shared_ptr<engine::SpriteAtlas> ReadAtlas(const std::string& path) {
    auto text = engine::Files::ReadText(Assets() / (path + ".json"));
    auto texture = engine::Texture::LoadFile(Assets() / (path + ".png"));
    if (!text || !texture) {
        ADD_FAILURE() << "cannot read " << path;
        return nullptr;
    }
    std::string error;
    auto atlas = engine::SpriteAtlas::Parse(*text, texture, error);
    EXPECT_NE(atlas, nullptr) << path << ": " << error;
    return atlas;
}

TEST(SplashAtlasTest, HoldsTheSplashSpritesWithTheUiAtlasPixelsAndOneSceneSpritesApart) {
    auto splash = ReadAtlas(game::GameBoot::SPLASH_ATLAS);
    auto ui = ReadAtlas(game::GameBoot::UI_ATLAS);
    ASSERT_TRUE(splash && ui);
    // Much smaller than the UI atlas: that is what it is for.
    EXPECT_LT(splash->GetTexture()->Width() * splash->GetTexture()->Height(),
              ui->GetTexture()->Width() * ui->GetTexture()->Height() / 4);
    const auto& small = splash->GetTexture()->Pixels();
    const auto& big = ui->GetTexture()->Pixels();
    ASSERT_NE(splash->Get("logo"), nullptr);
    EXPECT_EQ(ui->Get("logo"), nullptr) << "only the splash draws the logo";
    auto room = ReadAtlas(game::GameBoot::CHEST_ATLAS);
    ASSERT_TRUE(room);
    for (const char* name : {"chest_glow", "chest_pinwheel"}) {
        EXPECT_NE(room->Get(name), nullptr) << name;
        EXPECT_EQ(ui->Get(name), nullptr) << name << ": only the chest room draws it";
    }
    for (const char* name : {"progress_back", "progress_fill"}) {
        auto a = splash->Get(name);
        auto b = ui->Get(name);
        ASSERT_TRUE(a && b) << name;
        ASSERT_EQ(a->Rect().z, b->Rect().z) << name;
        ASSERT_EQ(a->Rect().w, b->Rect().w) << name;
        EXPECT_EQ(a->Border(), b->Border()) << name;
        int differing = 0;
        for (int y = 0; y < static_cast<int>(a->Rect().w); ++y) {
            for (int x = 0; x < static_cast<int>(a->Rect().z); ++x) {
                size_t pa = (static_cast<size_t>(a->Rect().y + y) * splash->GetTexture()->Width() +
                             static_cast<size_t>(a->Rect().x + x)) *
                            4;
                size_t pb = (static_cast<size_t>(b->Rect().y + y) * ui->GetTexture()->Width() +
                             static_cast<size_t>(b->Rect().x + x)) *
                            4;
                differing += std::equal(small.begin() + pa, small.begin() + pa + 4, big.begin() + pb) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << name << ": pixels differ from the UI atlas's";
    }
}

} // namespace

namespace {

// The boot's warm-up decodes both atlases on a thread; what it hands over must be what the world's screens
// then load, or the decode was for nothing and the splash's upload pays it again.
TEST(SplashAtlasTest, TheWarmUpsAtlasesAreTheOnesTheWorldThenLoads) {
    auto handOver = game::GameBoot::WarmUp(Assets());
    ASSERT_TRUE(handOver);
    testing_support::TestWorld world("splash-warm-up");
    EXPECT_FALSE(engine::Resources::IsLoaded<engine::Texture>(game::GameBoot::UI_ATLAS));
    handOver(world.World());
    for (const char* path : {game::GameBoot::SPLASH_ATLAS, game::GameBoot::UI_ATLAS}) {
        EXPECT_TRUE(engine::Resources::IsLoaded<engine::Texture>(path)) << path;
        auto atlas = engine::SpriteAtlas::Load(path);
        ASSERT_NE(atlas, nullptr) << path;
        EXPECT_EQ(atlas->GetTexture(), engine::Texture::Load(path)) << path;
        EXPECT_GT(atlas->GetTexture()->CpuBytes(), 0u) << path << ": decoded on the warm-up's thread";
    }
}

} // namespace
