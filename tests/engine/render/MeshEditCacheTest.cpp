// Repeating a remembered edit of a mesh's triangle list: the same mesh and context get the very triangles,
// order and sub-meshes the edit made, without the edit; any change to what the edit reads runs it again; an
// outcome not made of the original triangles is never repeated; the least recently used name goes past the
// limit.
#include "engine/render/MeshEditCache.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshOrder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Mesh;
using engine::MeshEditCache;

// Six squares of two triangles each at depths 1 to 6, the lined ones first, in two sub-meshes.
std::unique_ptr<Mesh> Squares() {
    auto made = std::make_unique<Mesh>();
    Mesh& mesh = *made;
    for (int i = 0; i < 6; ++i) {
        const auto base = static_cast<uint32_t>(mesh.Positions.size());
        const float z = static_cast<float>((i * 5) % 6 + 1);
        mesh.Positions.insert(mesh.Positions.end(), {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}});
        mesh.OutlineNormals.insert(mesh.OutlineNormals.end(), 4, glm::vec3(0, 0, -1));
        mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.SubMeshes = {{0, 18, 12}, {18, 18, engine::SubMesh::ALL}};
    return made;
}

// What the match's cut does: leave out what lies beyond a depth, then the nearest first->
struct CountedEdit {
    int runs = 0;
    float farthest = 4.5f;
    void operator()(Mesh& mesh) {
        ++runs;
        engine::MeshOrder::DropUnseen(mesh,
                                      [this](const glm::vec3& centre, float) { return centre.z < farthest; });
        engine::MeshOrder::NearFirst(mesh, glm::vec3(0.5f, 0.5f, 0.0f));
    }
};

TEST(MeshEditCache, TheSameMeshAndContextGetTheRememberedOutcomeWithoutTheEdit) {
    MeshEditCache cache;
    CountedEdit edit;
    auto first = Squares();
    EXPECT_FALSE(cache.Apply("scenery", *first, 7, std::ref(edit)));
    ASSERT_EQ(edit.runs, 1);
    ASSERT_LT(first->Indices.size(), Squares()->Indices.size()) << "the edit left something out";

    auto second = Squares();
    const unsigned long long version = second->Version();
    EXPECT_TRUE(cache.Apply("scenery", *second, 7, std::ref(edit)));
    EXPECT_EQ(edit.runs, 1);
    EXPECT_EQ(cache.Repeats(), 1u);
    EXPECT_EQ(second->Indices, first->Indices);
    ASSERT_EQ(second->SubMeshes.size(), first->SubMeshes.size());
    for (size_t s = 0; s < first->SubMeshes.size(); ++s) {
        EXPECT_EQ(second->SubMeshes[s].indexStart, first->SubMeshes[s].indexStart) << s;
        EXPECT_EQ(second->SubMeshes[s].indexCount, first->SubMeshes[s].indexCount) << s;
        EXPECT_EQ(second->SubMeshes[s].outlineCount, first->SubMeshes[s].outlineCount) << s;
    }
    EXPECT_NE(second->Version(), version) << "the new list goes up before the next draw";
}

TEST(MeshEditCache, AnyChangeToWhatTheEditReadsRunsItAgain) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> change;
        uint64_t context;
    };
    const std::vector<Case> cases = {
        {"another context", [](Mesh&) {}, 8},
        {"a moved corner", [](Mesh& m) { m.Positions[5].z += 0.25f; }, 7},
        {"another triangle", [](Mesh& m) { std::swap(m.Indices[1], m.Indices[2]); }, 7},
        {"other sub-meshes", [](Mesh& m) { m.SubMeshes[0].outlineCount = 6; }, 7},
        {"another outline", [](Mesh& m) { m.OutlineNormals[2] = glm::vec3(0.0f); }, 7},
        {"a skin",
         [](Mesh& m) {
             m.Joints.assign(m.Positions.size(), glm::u16vec4(0));
             m.Weights.assign(m.Positions.size(), glm::vec4(1, 0, 0, 0));
         },
         7},
    };
    for (const Case& c : cases) {
        MeshEditCache cache;
        CountedEdit edit;
        auto first = Squares();
        cache.Apply("scenery", *first, 7, std::ref(edit));
        auto changed = Squares();
        c.change(*changed);
        auto expected = Squares();
        c.change(*expected);
        CountedEdit fresh;
        fresh(*expected);
        EXPECT_FALSE(cache.Apply("scenery", *changed, c.context, std::ref(edit))) << c.what;
        EXPECT_EQ(edit.runs, 2) << c.what;
        EXPECT_EQ(changed->Indices, expected->Indices) << c.what;
        // The new outcome replaced the old under the name.
        auto again = Squares();
        c.change(*again);
        EXPECT_TRUE(cache.Apply("scenery", *again, c.context, std::ref(edit))) << c.what;
        EXPECT_EQ(again->Indices, expected->Indices) << c.what;
        EXPECT_EQ(cache.Count(), 1u) << c.what;
    }
}

TEST(MeshEditCache, AnOutcomeWithTrianglesOfItsOwnIsNotRepeated) {
    MeshEditCache cache;
    int runs = 0;
    // Turning a triangle's corners round is no reordering of whole triangles.
    auto turn = [&runs](Mesh& mesh) {
        ++runs;
        std::rotate(mesh.Indices.begin(), mesh.Indices.begin() + 1, mesh.Indices.begin() + 3);
    };
    for (int i = 0; i < 2; ++i) {
        auto mesh = Squares();
        EXPECT_FALSE(cache.Apply("turned", *mesh, 1, turn));
        EXPECT_EQ(mesh->Indices[0], Squares()->Indices[1]);
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(cache.Count(), 0u);
}

TEST(MeshEditCache, PastTheLimitTheLeastRecentlyUsedNameGoes) {
    MeshEditCache cache;
    CountedEdit edit;
    for (size_t i = 0; i < MeshEditCache::MAX_ENTRIES; ++i) {
        auto mesh = Squares();
        cache.Apply("mesh " + std::to_string(i), *mesh, 1, std::ref(edit));
    }
    auto used = Squares();
    EXPECT_TRUE(cache.Apply("mesh 0", *used, 1, std::ref(edit))); // the oldest, used again
    auto extra = Squares();
    cache.Apply("one more", *extra, 1, std::ref(edit));
    EXPECT_EQ(cache.Count(), MeshEditCache::MAX_ENTRIES);
    auto first = Squares();
    EXPECT_TRUE(cache.Apply("mesh 0", *first, 1, std::ref(edit)));
    auto second = Squares();
    EXPECT_FALSE(cache.Apply("mesh 1", *second, 1, std::ref(edit))) << "the least recently used went";
}

} // namespace
