// The match's build on the real Game scene, headless: a second match of a theme repeats the first one's view
// cut of the arena and the scenery (engine::MeshEditCache) instead of working it out again, and what it draws
// is exactly what a build that worked it out draws: the same triangles in the same order, the same
// sub-meshes.
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshEditCache.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/content/ThemeObject.h"
#include "tests/game/match/GameMatchFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using match_tests::GameMatchFixture;

namespace {

struct Drawn {
    std::vector<uint32_t> indices;
    std::vector<uint32_t> subMeshes; // start, count, outline count of each
};

class MatchBuildTest : public GameMatchFixture {
protected:
    // The combined meshes the match camera's cut is for (the arena's floor, the theme's scenery), by name.
    std::map<std::string, Drawn> Cut(int theme) {
        const auto look = game::ThemeObject::Load(theme);
        const std::string environment = look ? look->inGameEnvironment : "";
        const std::string scenery = environment.substr(environment.rfind('/') + 1) + "Combined";
        std::map<std::string, Drawn> out;
        engine::Scene& scene = world.World().ActiveScene();
        for (size_t r = 0; r < scene.RootCount(); ++r) {
            for (auto* renderer : scene.Root(r)->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
                const auto& mesh = renderer->GetMesh();
                if (mesh == nullptr || (mesh->Name != "QuestionBase1Combined" && mesh->Name != scenery)) {
                    continue;
                }
                Drawn& drawn = out[mesh->Name];
                drawn.indices = mesh->Indices;
                for (const engine::SubMesh& sub : mesh->SubMeshes) {
                    drawn.subMeshes.insert(drawn.subMeshes.end(),
                                           {sub.indexStart, sub.indexCount, sub.outlineCount});
                }
            }
        }
        return out;
    }
    engine::MeshEditCache& Cuts() { return world.World().Service<engine::MeshEditCache>(); }
};

TEST_F(MatchBuildTest, ASecondMatchOfAThemeRepeatsTheCutAndDrawsWhatAFreshCutDraws) {
    for (int theme = 0; theme < 3; ++theme) {
        Cuts().Clear();
        ASSERT_NO_FATAL_FAILURE(Start(Plain(3), 1, theme, false));
        const std::map<std::string, Drawn> fresh = Cut(theme);
        ASSERT_EQ(fresh.size(), 2u) << theme << ": the arena and the scenery";
        const size_t repeats = Cuts().Repeats();

        ASSERT_NO_FATAL_FAILURE(Start(Plain(3), 1, theme, false));
        EXPECT_EQ(Cuts().Repeats(), repeats + 2) << theme << ": both cuts repeated";
        const std::map<std::string, Drawn> repeated = Cut(theme);
        ASSERT_EQ(repeated.size(), fresh.size()) << theme;
        for (const auto& [name, drawn] : fresh) {
            ASSERT_TRUE(repeated.contains(name)) << name;
            EXPECT_EQ(repeated.at(name).indices, drawn.indices) << name;
            EXPECT_EQ(repeated.at(name).subMeshes, drawn.subMeshes) << name;
        }
    }
}

} // namespace
