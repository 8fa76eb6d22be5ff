// Sprites: atlases as the content tools write them, and the quads a sprite renderer hands to the renderer.
#include "engine/render/Sprite.h"

#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/render/SceneAtlas.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StreamWriter.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(SpriteAtlas, NamedRectanglesSetsAndTheirTextureCoordinates) {
    testing_support::TestWorld world("sprite-atlas");
    auto atlas = engine::SpriteAtlas::Load("Sprites/reactions");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas, engine::SpriteAtlas::Load("Sprites/reactions")) << "loaded once";
    auto angry = atlas->Get("react_angry");
    ASSERT_NE(angry, nullptr);
    EXPECT_EQ(angry->Rect(), glm::vec4(2.0f, 2.0f, 128.0f, 128.0f));
    glm::vec4 uv = angry->UvRect();
    EXPECT_FLOAT_EQ(uv.x, 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(uv.w, 130.0f / 264.0f);
    auto list = atlas->Set("reactList");
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.front()->Name(), "react_laugh");
    EXPECT_EQ(atlas->Get("nothing"), nullptr);

    std::string error;
    EXPECT_EQ(engine::SpriteAtlas::Parse("{\"image\": \"x.png\"}", nullptr, error), nullptr);
    EXPECT_FALSE(error.empty());
    auto bordered = engine::SpriteAtlas::Parse(
        R"({"sprites": {"button": {"x": 0, "y": 0, "w": 64, "h": 32, "border": [10, 4, 12, 6]}}})", nullptr,
        error);
    ASSERT_NE(bordered, nullptr);
    EXPECT_EQ(bordered->Get("button")->Border(), glm::vec4(10.0f, 4.0f, 12.0f, 6.0f));
}

TEST(SpriteRenderer, WritesAQuadOfTheSpritesSizeAroundItsPivot) {
    testing_support::TestWorld world("sprite-renderer");
    auto texture = engine::Texture::FromPixels(200, 100, {});
    auto sprite = std::make_shared<engine::Sprite>(texture, glm::vec4(0.0f, 0.0f, 200.0f, 100.0f),
                                                   glm::vec2(0.5f, 0.0f), 100.0f);
    auto& object = engine::GameObject::Create("Bubble");
    object.GetTransform().SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetColor(glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
    renderer.SetFlipX(true);

    engine::CameraView view;
    engine::DrawList draws;
    renderer.CollectDraws(draws, view);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_NE(draws[0].material, nullptr);
    EXPECT_EQ(draws[0].material->MainTexture(), texture);
    engine::StreamWriter stream;
    renderer.WriteStream(stream, view, draws[0]);
    ASSERT_EQ(stream.VertexCount(), 4u);
    const auto& v = stream.Vertices();
    // 2 x 1 units, standing on its pivot at the bottom centre; corners from the top-left, clockwise.
    EXPECT_EQ(v[0].position, glm::vec3(0.0f, 3.0f, 3.0f));
    EXPECT_EQ(v[2].position, glm::vec3(2.0f, 2.0f, 3.0f));
    EXPECT_EQ(v[0].uv, glm::vec2(1.0f, 0.0f)) << "flipped: the left corner shows the picture's right edge";
    EXPECT_EQ(v[0].color, glm::u8vec4(255, 0, 0, 128));

    // Another sprite of the same picture shares the material, so both draw in one call.
    auto& other = engine::GameObject::Create("Other").AddComponent<engine::SpriteRenderer>();
    other.SetSprite(engine::Sprite::FromTexture(texture));
    renderer.CollectDraws(draws, view);
    other.CollectDraws(draws, view);
    EXPECT_EQ(draws[1].material, draws[2].material);
}

} // namespace

namespace {

// An atlas only one scene shows goes with that scene: the world's caches let go of it and of its picture (so
// the picture's GPU copy goes once the last sprite drawing it does), while the atlases other screens read
// stay; reading it again later works.
TEST(SpriteAtlas, ASceneAtlasGoesWithItsScene) {
    testing_support::TestWorld world("scene-atlas");
    auto ui = engine::SpriteAtlas::Load("Sprites/ui");
    ASSERT_NE(ui, nullptr);
    std::weak_ptr<engine::Texture> picture;
    std::shared_ptr<engine::Sprite> logo;
    engine::GameObject& holder = engine::GameObject::Create("SplashAtlas");
    {
        auto atlas = holder.AddComponent<engine::SceneAtlas>().Hold("Sprites/splash");
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(engine::SpriteAtlas::Load("Sprites/splash"), atlas) << "shared while its scene shows";
        picture = atlas->GetTexture();
        logo = atlas->Get("logo");
        ASSERT_NE(logo, nullptr);
    }
    ASSERT_TRUE(engine::Resources::IsLoaded<engine::Texture>("Sprites/splash"));

    engine::Object::Destroy(&holder);
    world.Step();
    EXPECT_FALSE(engine::Resources::IsLoaded<engine::Texture>("Sprites/splash"));
    EXPECT_FALSE(picture.expired()) << "a sprite still shown keeps its picture";
    logo.reset();
    EXPECT_TRUE(picture.expired()) << "nothing else keeps the splash's picture";
    EXPECT_TRUE(engine::Resources::IsLoaded<engine::Texture>("Sprites/ui"));
    EXPECT_EQ(engine::SpriteAtlas::Load("Sprites/ui"), ui);

    auto again = engine::SpriteAtlas::Load("Sprites/splash");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Get("logo"), nullptr);
}

} // namespace
