// The geometry images make: simple and aspect-kept quads, nine-slice borders that keep their size,
// horizontal, vertical and radial fills that cover the fill amount's share; and batching that merges one
// texture's items.
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMesh.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

struct ImageScene {
    testing_support::TestWorld world{"ui"};
    ui_test::ScreenSize screen{1080, 1920};
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    std::shared_ptr<Texture> texture = Texture::FromPixels(128, 64, std::vector<uint8_t>(128 * 64 * 4, 255));

    UiImage& Make(glm::vec2 size, std::shared_ptr<Sprite> sprite = nullptr) {
        return UiFactory::CreateImage(canvas.Owner(), "Image", std::move(sprite), size);
    }
    // Area of what an image draws (in its local space).
    static float Area(const UiMesh& mesh, std::vector<uint32_t>& indices) {
        mesh.BuildBatches(indices);
        float area = 0.0f;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            glm::vec3 a = mesh.Vertices()[indices[i]].position, b = mesh.Vertices()[indices[i + 1]].position,
                      c = mesh.Vertices()[indices[i + 2]].position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
};

} // namespace

TEST(ImageMeshTest, FilledImagesCoverTheirShare) {
    ImageScene s;
    UiImage& image = s.Make({400, 100});
    image.SetType(ImageType::Filled);
    UiMesh mesh;
    std::vector<uint32_t> indices;
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f},
        {FillMethod::Horizontal, FillOrigin::Right, 0.6f},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f},
        {FillMethod::Vertical, FillOrigin::Top, 1.0f},
        {FillMethod::Radial360, FillOrigin::RadialTop, 0.125f},
        {FillMethod::Radial360, FillOrigin::RadialBottom, 0.5f},
        {FillMethod::Radial360, FillOrigin::RadialLeft, 0.625f},
        {FillMethod::Horizontal, FillOrigin::Left, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + static_cast<int>(c.amount * 100));
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        mesh.Clear();
        image.Populate(mesh);
        // Radial sweeps are cut on the square that maps onto the rectangle, so areas scale the same way.
        EXPECT_NEAR(ImageScene::Area(mesh, indices), 400.0f * 100.0f * c.amount, 1.0f);
    }
    // Horizontal from the left: the drawn part starts at the left edge.
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillOrigin(FillOrigin::Left);
    image.SetFillAmount(0.25f);
    mesh.Clear();
    image.Populate(mesh);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : mesh.Vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_NEAR(minX, -200.0f, 1e-3f); // local space: the rectangle spans -200..200
    EXPECT_NEAR(maxX, -100.0f, 1e-3f);
    image.SetFillAmount(3.0f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
}

TEST(ImageMeshTest, SlicedBordersKeepTheirSizeAndPreserveAspectFits) {
    ImageScene s;
    auto sprite = std::make_shared<Sprite>(s.texture, glm::vec4(0, 0, 128, 64), glm::vec2(0.5f), 100.0f,
                                           glm::vec4(30, 10, 20, 14)); // left, top, right, bottom
    UiImage& image = s.Make({500, 200}, sprite);
    image.SetType(ImageType::Sliced);
    UiMesh mesh;
    image.Populate(mesh);
    ASSERT_EQ(mesh.Vertices().size(), 9u * 4u);
    std::vector<float> xs, ys;
    for (const auto& v : mesh.Vertices()) {
        xs.push_back(v.position.x);
        ys.push_back(v.position.y);
    }
    auto has = [](const std::vector<float>& values, float x) {
        return std::any_of(values.begin(), values.end(), [x](float v) { return std::abs(v - x) < 1e-3f; });
    };
    float left = -250, bottom = -100;        // local space, pivot in the middle
    EXPECT_TRUE(has(xs, left + 30));         // the left border is 30 wide on screen, as in the sprite
    EXPECT_TRUE(has(xs, left + 500 - 20));   // the right one 20
    EXPECT_TRUE(has(ys, bottom + 14));       // bottom 14
    EXPECT_TRUE(has(ys, bottom + 200 - 10)); // top 10
    // Too small for its borders: they shrink alike instead of overlapping.
    image.GetRectTransform().SetSizeDelta({25, 200});
    mesh.Clear();
    image.Populate(mesh);
    for (const auto& v : mesh.Vertices()) {
        EXPECT_GE(v.position.x, -12.5f - 1e-3f);
        EXPECT_LE(v.position.x, 12.5f + 1e-3f);
    }

    // Preserve aspect: a 2:1 sprite in a square shows 2:1 around the pivot.
    UiImage& icon = s.Make({300, 300}, sprite);
    icon.SetPreserveAspect(true);
    mesh.Clear();
    icon.Populate(mesh);
    glm::vec3 low(1e9f), high(-1e9f);
    for (const auto& v : mesh.Vertices()) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    EXPECT_NEAR(high.x - low.x, 300.0f, 1e-3f);
    EXPECT_NEAR(high.y - low.y, 150.0f, 1e-3f);
    EXPECT_NEAR((high.y + low.y) * 0.5f, 0.0f, 1e-3f);
}

TEST(ImageMeshTest, BatchingMergesATexturesItemsWithoutBreakingOverlaps) {
    auto atlas = Texture::FromPixels(4, 4, std::vector<uint8_t>(64, 255));
    auto font = Texture::FromPixels(4, 4, std::vector<uint8_t>(64, 255));
    UiMesh mesh;
    UiShade shade;
    auto rect = [&](Texture* texture, glm::vec2 min, glm::vec2 max) {
        mesh.BeginItem(texture);
        UiShade s = shade;
        s.mode = texture != nullptr ? UiShadeMode::Texture : UiShadeMode::Solid;
        mesh.AddRect(min, max, {0, 0}, {1, 1}, glm::vec4(1.0f), s);
    };
    // Three buttons, each a picture with a text on it: atlas, font, atlas, font, atlas, font.
    for (int i = 0; i < 3; ++i) {
        glm::vec2 at(i * 300.0f, 0.0f);
        rect(atlas.get(), at, at + glm::vec2(200, 100));
        rect(font.get(), at + glm::vec2(20, 20), at + glm::vec2(180, 80));
    }
    rect(nullptr, {0, 500}, {900, 600}); // a plain bar does not add a draw
    std::vector<uint32_t> indices;
    auto batches = mesh.BuildBatches(indices);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, atlas.get());
    EXPECT_EQ(batches[1].texture, font.get());
    EXPECT_EQ(batches[0].indexCount + batches[1].indexCount, 7u * 6u);

    // A picture over a text must stay over it: the order is kept where things overlap.
    mesh.Clear();
    rect(atlas.get(), {0, 0}, {100, 100});
    rect(font.get(), {0, 0}, {100, 100});
    rect(atlas.get(), {50, 50}, {150, 150});
    batches = mesh.BuildBatches(indices);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[2].texture, atlas.get());
}
