// What the static facades Input, Screen and Paths hold, and the caches of resources, sprite atlases and
// fonts, belong to the current world: a second world in the same process starts fresh and leaves the first
// one's state as it was.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/Model.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/SafeArea.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Font;
using engine::Input;
using engine::Key;
using engine::Model;
using engine::Paths;
using engine::Resources;
using engine::Screen;
using engine::SpriteAtlas;
using engine::Texture;
using testing_support::LogCapture;

namespace {

std::filesystem::path Folder(const std::string& name) {
    return std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / "per-world" / name;
}

// An assets folder of its own that sees the shipped pictures, hats, sprite sheets and fonts.
std::filesystem::path Assets(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path assets = Folder(name) / "assets";
    fs::remove_all(assets);
    fs::create_directories(assets);
    for (const char* folder : {"Flags", "Hats", "Sprites", "Fonts"}) {
        fs::create_directory_symlink(fs::path(BRELLO_SOURCE_DIR) / "assets" / folder, assets / folder);
    }
    return assets;
}

TEST(PerWorldState, TwoWorldsDoNotShareInputScreenPathsOrCaches) {
    engine::World first;
    Paths::Configure(Folder("first") / "data", Assets("first"));
    Screen::SetSize(800, 600, 2.0f);
    Screen::SetSafeInsets({0.0f, 30.0f, 0.0f, 60.0f});
    Input::PointerPressed({10.0f, 20.0f});
    Input::KeyPressed(Key::Space);
    Input::SetTextInputActive(true);
    first.Step(1.0 / 60.0);
    ASSERT_TRUE(Input::GetPointerDown());
    const auto flag = Texture::Load("Flags/at");
    const auto hat = Model::Load("Hats/Halo");
    const auto sheet = SpriteAtlas::Load("Sprites/reactions");
    const auto font = Font::Named("text");
    ASSERT_TRUE(flag && hat && sheet && font);

    {
        engine::World second; // the current world from here on
        EXPECT_FALSE(Input::GetPointer());
        EXPECT_FALSE(Input::GetKey(Key::Space));
        EXPECT_FALSE(Input::TextInputActive());
        EXPECT_EQ(Input::PointerPosition(), glm::vec2(0.0f));
        EXPECT_EQ(Screen::Width(), Screen::HEADLESS_WIDTH);
        EXPECT_EQ(Screen::Height(), Screen::HEADLESS_HEIGHT);
        EXPECT_FLOAT_EQ(Screen::DpiScale(), 1.0f);
        EXPECT_EQ(engine::SafeArea::ScreenInsets(), glm::vec4(0.0f));

        Paths::Configure(Folder("second") / "data", Assets("second"));
        EXPECT_EQ(Paths::DataDir(), Folder("second") / "data");
        EXPECT_FALSE(Resources::IsLoaded<Texture>("Flags/at"));
        EXPECT_FALSE(Resources::IsLoaded<Model>("Hats/Halo"));
        const auto secondFlag = Texture::Load("Flags/at");
        const auto secondSheet = SpriteAtlas::Load("Sprites/reactions");
        const auto secondFont = Font::Named("text");
        ASSERT_TRUE(secondFlag && secondSheet && secondFont);
        EXPECT_NE(secondFlag, flag);
        EXPECT_NE(Model::Load("Hats/Halo"), hat);
        EXPECT_NE(secondSheet, sheet);
        EXPECT_NE(secondSheet->GetTexture(), sheet->GetTexture());
        EXPECT_NE(secondFont, font);
        EXPECT_NE(&secondFont->Atlas(), &font->Atlas()) << "each world renders its glyphs into its own atlas";
        EXPECT_EQ(&Font::Named("display")->Atlas(), &secondFont->Atlas()) << "a world's fonts share one";
        EXPECT_EQ(Texture::Load("Flags/at"), secondFlag);
        Screen::SetSize(320, 480);
        Input::PointerPressed({5.0f, 5.0f});
        second.Step(1.0 / 60.0);
        EXPECT_TRUE(Input::GetPointerDown());
        // The first world's copy is untouched while the second one runs.
        EXPECT_EQ(first.Service<engine::InputState>().position, glm::vec2(10.0f, 20.0f));
    }

    // Back in the first world, with what it had.
    EXPECT_EQ(Paths::DataDir(), Folder("first") / "data");
    EXPECT_EQ(Paths::AssetsDir(), Folder("first") / "assets");
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_FLOAT_EQ(Screen::DpiScale(), 2.0f);
    EXPECT_EQ(engine::SafeArea::ScreenInsets(), glm::vec4(0.0f, 30.0f, 0.0f, 60.0f));
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::TextInputActive());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(Texture::Load("Flags/at"), flag);
    EXPECT_EQ(Model::Load("Hats/Halo"), hat);
    EXPECT_EQ(SpriteAtlas::Load("Sprites/reactions"), sheet);
    EXPECT_EQ(Font::Named("text"), font);
}

TEST(PerWorldState, WithoutAWorldReadsAreEmptyAndWritesAreRefusedWithALogLine) {
    ASSERT_FALSE(engine::World::HasCurrent());
    LogCapture log;
    Input::PointerPressed({1.0f, 1.0f});
    Screen::SetSize(10, 10);
    Paths::Configure(Folder("none") / "data", "");
    EXPECT_EQ(log.Count("Input was fed with no world."), 1);
    EXPECT_EQ(log.Count("The screen was set with no world."), 1);
    EXPECT_EQ(log.Count("Paths were configured with no world"), 1);
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Screen::Width(), Screen::HEADLESS_WIDTH);
    EXPECT_EQ(Paths::AssetsDir(), Paths::DefaultAssetsDir());
    EXPECT_FALSE(std::filesystem::exists(Folder("none") / "data"));
#ifndef __EMSCRIPTEN__ // the web build's default assets folder is the page's, not the source tree
    // Loads work from the default assets folder, each for its caller alone.
    const auto flag = Texture::Load("Flags/at");
    ASSERT_NE(flag, nullptr);
    EXPECT_NE(Texture::Load("Flags/at"), flag);
    EXPECT_FALSE(Resources::IsLoaded<Texture>("Flags/at"));
    EXPECT_NE(SpriteAtlas::Load("Sprites/reactions"), SpriteAtlas::Load("Sprites/reactions"));
    EXPECT_NE(Font::Named("text"), Font::Named("text"));
#endif

    // A trailing separator does not end up inside the file names built from the folder.
    engine::World world;
    Paths::Configure(Folder("slash") / "data" / "", "");
    EXPECT_EQ((Paths::DataDir() / "brello.json").string(),
              (Folder("slash") / "data" / "brello.json").string());
}

} // namespace
