// Trimming the world's resource cache on scene switches: what the shown scene (or a survivor) holds stays,
// what only the scene before used survives one switch, what older scenes used goes; a model stays while its
// instances hold its meshes and materials, though nobody holds the model itself.
#include "engine/io/ResourceCache.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/render/Model.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Resources;
using engine::Scene;
using testing_support::TestWorld;

namespace {

struct Note {
    int serial;
};

class Holder : public engine::Component {
public:
    std::shared_ptr<Note> note;
};

class ResourceCacheTest : public testing::Test {
protected:
    void SetUp() override {
        assets = world.DataDir() / "assets";
        for (const char* name : {"a", "b", "c"}) {
            ASSERT_TRUE(
                engine::Files::WriteTextAtomic(assets / "Notes" / (std::string(name) + ".txt"), name));
        }
        engine::Paths::Configure(world.DataDir(), assets);
        Resources::RegisterLoader<Note>({".txt"}, [this](const std::filesystem::path&, std::string&) {
            return std::make_shared<Note>(Note{++loads});
        });
        // Scene i holds note i (none for the last), so a scene shown keeps its note in use.
        std::vector<engine::SceneDefinition> scenes;
        for (const char* name : {"a", "b", "c", "empty"}) {
            std::string path = std::string("Notes/") + name;
            scenes.push_back({name,
                              [path](Scene& scene) {
                                  if (path != "Notes/empty") {
                                      scene.CreateObject("holder").AddComponent<Holder>().note =
                                          Resources::Load<Note>(path);
                                  }
                              },
                              nullptr});
        }
        world.World().Scenes().SetBuildList(std::move(scenes));
    }
    void Show(int scene) {
        world.World().Scenes().LoadScene(scene);
        world.Step();
    }
    bool Cached(const char* name) { return Resources::IsLoaded<Note>(std::string("Notes/") + name); }

    TestWorld world{"resource-cache"};
    std::filesystem::path assets;
    int loads = 0;
};

} // namespace

TEST_F(ResourceCacheTest, ASceneSwitchDropsWhatNoSceneUsedSinceTheSwitchBefore) {
    Show(0); // a
    Show(1); // b: a survives one switch
    EXPECT_TRUE(Cached("a"));
    EXPECT_TRUE(Cached("b"));
    Show(0); // back to a: nothing read again
    EXPECT_EQ(loads, 2);
    Show(2); // c
    Show(3); // empty: b went a switch ago... and a now
    EXPECT_FALSE(Cached("a"));
    EXPECT_FALSE(Cached("b"));
    EXPECT_TRUE(Cached("c")) << "shown one switch ago";
    Show(3);
    EXPECT_FALSE(Cached("c"));
    EXPECT_EQ(world.World().Service<engine::ResourceCache>().Count(), 0u);

    // A survivor's note stays however many scenes go by; looked up again, it is the same one.
    Show(2);
    GameObject& keeper = GameObject::Create("keeper");
    keeper.AddComponent<Holder>().note = Resources::Load<Note>("Notes/c");
    keeper.SurviveSceneLoads();
    const int serial = keeper.GetComponent<Holder>()->note->serial;
    for (int i = 0; i < 4; ++i) {
        Show(3);
    }
    EXPECT_TRUE(Cached("c"));
    EXPECT_EQ(Resources::Load<Note>("Notes/c")->serial, serial);
    EXPECT_EQ(loads, 4) << "a, b and c once each, c again once after it was dropped";
}

TEST_F(ResourceCacheTest, AModelStaysWhileItsInstancesDo) {
    engine::Paths::Configure(world.DataDir(), BRELLO_SOURCE_DIR "/assets");
    GameObject* hat = &engine::Model::Load("Hats/Halo")->Instantiate();
    hat->SurviveSceneLoads();
    for (int i = 0; i < 3; ++i) {
        Show(3);
    }
    EXPECT_TRUE(Resources::IsLoaded<engine::Model>("Hats/Halo")) << "its instance holds its meshes";
    engine::Object::Destroy(hat);
    world.Step();
    Show(3);
    EXPECT_TRUE(Resources::IsLoaded<engine::Model>("Hats/Halo")) << "kept one switch after its last use";
    Show(3);
    EXPECT_FALSE(Resources::IsLoaded<engine::Model>("Hats/Halo"));
}
