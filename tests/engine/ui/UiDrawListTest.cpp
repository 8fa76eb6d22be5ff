// Packing texture runs into draws: how many draws a sequence of textures takes for a number of units, that
// the triangles keep their order, that every vertex names the unit of its own texture and keeps its shade
// mode, that canvases of different groups never share a draw, and that plain-colour runs bind White.
#include "engine/ui/UiDrawList.h"

#include "engine/render/Texture.h"
#include "engine/ui/UiMesh.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// Textures named by a letter; every item covers the same square, so the mesh keeps their order and merges
// only neighbours of one texture.
struct Pictures {
    std::vector<std::shared_ptr<Texture>> textures;
    Texture* Get(char name) {
        auto index = static_cast<size_t>(name - 'a');
        while (textures.size() <= index) {
            textures.push_back(Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 255)));
        }
        return textures[index].get();
    }
    // One item per letter; '.' is a plain-colour item. A vertex's uv.x tells which letter it belongs to.
    void Fill(UiMesh& mesh, const std::string& sequence, UiShadeMode mode = UiShadeMode::Texture) {
        for (char c : sequence) {
            UiShade shade;
            shade.mode = c == '.' ? UiShadeMode::Solid : mode;
            mesh.BeginItem(c == '.' ? nullptr : Get(c));
            float tag = c == '.' ? -1.0f : static_cast<float>(c - 'a');
            mesh.AddRect({0, 0}, {100, 100}, {tag, 0}, {tag, 1}, glm::vec4(1.0f), shade);
        }
    }
};

struct Runs {
    UiMesh mesh;
    std::vector<uint32_t> indices;
    std::vector<UiMesh::Batch> batches;
    void Build() { batches = mesh.BuildBatches(indices); }
};

} // namespace

TEST(UiDrawList, PacksRunsIntoAsFewDrawsAsTheUnitsAllow) {
    struct Case {
        std::string sequence;
        int units;
        size_t draws;
    };
    const Case cases[] = {
        {"abab", 1, 4},       // one unit: every change of texture is a draw
        {"abab", 2, 1},       // two textures alternating: one draw
        {"abac", 2, 2},       // the third texture starts the next draw
        {"abcdefghij", 8, 2}, // ten pictures: eight and two
        {"ab.b.a", 2, 1},     // plain items never cost a unit of their own
        {"abcdefgha", 8, 1},  // a texture seen before in the draw takes no new unit
    };
    for (const auto& c : cases) {
        Pictures pictures;
        Runs canvas;
        pictures.Fill(canvas.mesh, c.sequence);
        canvas.Build();
        UiDrawList list(c.units);
        list.Add(canvas.mesh, canvas.indices, canvas.batches, 0);
        EXPECT_EQ(list.Draws().size(), c.draws) << c.sequence << " on " << c.units;
        EXPECT_LE(list.MostTextures(), c.units);
    }
}

TEST(UiDrawList, KeepsTheOrderAndGivesEveryVertexItsOwnTexture) {
    Pictures pictures;
    Runs first, second;
    pictures.Fill(first.mesh, "abcadefg");
    pictures.Fill(second.mesh, "hij.ka", UiShadeMode::Sdf);
    first.Build();
    second.Build();
    UiDrawList list(UiDrawList::MAX_TEXTURES);
    list.Add(first.mesh, first.indices, first.batches, 0);
    list.Add(second.mesh, second.indices, second.batches, 0);
    // a..h fill the first draw; i, j, k, a the second; the second canvas's runs continue the first's draw.
    ASSERT_EQ(list.Draws().size(), 2u);
    EXPECT_EQ(list.Draws()[0].textureCount, 8);
    EXPECT_EQ(list.Draws()[1].textureCount, 4);
    // Every triangle in the order the canvases gave them, the second canvas's after the first's.
    std::vector<uint32_t> expected = first.indices;
    for (uint32_t index : second.indices) {
        expected.push_back(index + static_cast<uint32_t>(first.mesh.Vertices().size()));
    }
    EXPECT_EQ(list.Indices(), expected);
    for (const auto& draw : list.Draws()) {
        for (uint32_t i = draw.firstIndex; i < draw.firstIndex + draw.indexCount; ++i) {
            const UiVertex& v = list.Vertices()[list.Indices()[i]];
            const bool fromSecond = list.Indices()[i] >= first.mesh.Vertices().size();
            if (v.uv.x < 0.0f) {
                EXPECT_EQ(UiDrawList::Mode(v), UiShadeMode::Solid);
                continue;
            }
            ASSERT_LT(UiDrawList::Slot(v), draw.textureCount);
            EXPECT_EQ(draw.textures[static_cast<size_t>(UiDrawList::Slot(v))],
                      pictures.Get(static_cast<char>('a' + static_cast<int>(v.uv.x))))
                << "vertex " << list.Indices()[i];
            EXPECT_EQ(UiDrawList::Mode(v), fromSecond ? UiShadeMode::Sdf : UiShadeMode::Texture);
        }
    }
}

TEST(UiDrawList, GroupsNeverShareADrawAndPlainRunsBindWhite) {
    Pictures pictures;
    Runs near, far, plain;
    pictures.Fill(near.mesh, "a");
    pictures.Fill(far.mesh, "a");
    pictures.Fill(plain.mesh, "..");
    near.Build();
    far.Build();
    plain.Build();
    UiDrawList list;
    list.Add(near.mesh, near.indices, near.batches, 0);
    list.Add(far.mesh, far.indices, far.batches, 1); // seen by another camera
    list.Add(plain.mesh, plain.indices, plain.batches, 2);
    ASSERT_EQ(list.Draws().size(), 3u);
    EXPECT_EQ(list.Draws()[1].group, 1);
    EXPECT_EQ(list.Draws()[1].textures[0], pictures.Get('a'));
    EXPECT_EQ(list.Draws()[2].textures[0], Texture::White().get());
    list.Clear();
    EXPECT_TRUE(list.Draws().empty());
    EXPECT_TRUE(list.Vertices().empty());
}
