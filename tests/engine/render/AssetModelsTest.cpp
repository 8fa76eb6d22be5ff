// The committed models under assets/, loaded through the engine's importer and built as objects, checked for
// what the game's code relies on: the hat bone path and the four clips of every character (their channels
// aimed at bones that exist), skin weights, hats that sit at their seat, the arena's spots and start row, the
// devices' clips and the UFO's events as the animator reads them, the chest's lid, and a map node for every
// country a level plays.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/NodeExtras.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using engine::GameObject;
using engine::Model;

// Loads models from the asset folder, builds most of them as objects and asserts on the nodes,
// components, clips and meshes that come out. The cast, hat and device suites run one test body
// per table row; the other tests look at single models or sweep the whole folder. A test that
// instantiates declares its TestWorld first, so the world is destroyed after the test's other
// locals. ASSERT guards what later lines dereference or index, while EXPECT lets the run go on and
// report more than one fault.
constexpr const char* HAT_BONE = "spine/spine.001/spine.002/spine.003/spine.004/face";

// Every channel of the clip drives a node that exists below the animated object.
void ExpectChannelsFindTheirNodes(const GameObject& owner, const engine::AnimationClip& clip) {
    // Targets are paths relative to the owner, so pass the object that carries the Animator.
    // Passing the model root for a clip that sits on a child would make the lookups start at the
    // wrong level.
    for (const auto& channel : clip.channels) {
        // An empty target has no child path to look up, so such a channel is passed over.
        if (!channel.target.empty()) {
            EXPECT_NE(owner.FindChild(channel.target), nullptr)
                << clip.name << " animates " << channel.target;
        }
    }
}

// One row of the cast table. The name serves as the file name under Characters/, as the expected
// name of the root object and as the test's suffix; defaultHat says whether the face bone must
// carry a DefaultHat child.
struct CastCase {
    const char* name;
    bool defaultHat;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// CastCase. Without it a failing row is printed as raw bytes.
void PrintTo(const CastCase& c, std::ostream* out) {
    *out << c.name;
}

class CastModel : public ::testing::TestWithParam<CastCase> {};

TEST_P(CastModel, HasTheHatBoneFourClipsAndASkin) {
    testing_support::TestWorld world("asset-cast");
    const CastCase& c = GetParam();
    auto model = Model::Load(std::string("Characters/") + c.name);
    ASSERT_NE(model, nullptr);
    GameObject& character = model->Instantiate();
    EXPECT_EQ(character.Name(), c.name);

    // The whole path is looked up from the root, so renaming or re-parenting a single spine bone
    // in a model makes this null and ends the test.
    GameObject* face = character.FindChild(HAT_BONE);
    ASSERT_NE(face, nullptr) << "the hat anchor";
    float seat = face->GetTransform().Position().y;
    EXPECT_TRUE(seat > 0.75f && seat < 1.1f) << "the crown of the head, at " << seat;
    GameObject* own = face->FindChild("DefaultHat");
    // Comparing the two booleans checks both directions: Bean fails without its hat, and Bunny
    // fails if one turns up.
    EXPECT_EQ(own != nullptr, c.defaultHat) << "its own hat, which a worn one replaces";
    if (own != nullptr) {
        EXPECT_NE(own->GetComponent<engine::MeshRenderer>(), nullptr);
    }

    auto* animator = character.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Controller(), engine::AnimatorController::Character());
    // The loop flag must match exactly: Idle and Running repeat, Fall and Cheer play once.
    const struct {
        const char* clip;
        bool loop;
    } clips[] = {{"Idle", true}, {"Running", true}, {"Fall", false}, {"Cheer", false}};
    for (const auto& expected : clips) {
        auto clip = animator->FindClip(expected.clip);
        ASSERT_NE(clip, nullptr) << expected.clip;
        EXPECT_GT(clip->duration, 0.1f) << expected.clip;
        EXPECT_EQ(clip->loop, expected.loop) << expected.clip;
        EXPECT_FALSE(clip->channels.empty()) << expected.clip;
        ExpectChannelsFindTheirNodes(character, *clip);
    }

    auto* body = character.GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    const engine::Mesh& mesh = *body->GetMesh();
    ASSERT_TRUE(mesh.IsSkinned()) << "joints and weights on every vertex";
    // The loop below reads Weights with an index that runs over Positions, so a difference in size
    // has to stop the test here.
    ASSERT_EQ(mesh.Weights.size(), mesh.Positions.size());
    ASSERT_GT(body->BoneCount(), 10u);
    // Faulty vertices are counted and reported once, since an EXPECT inside the loop could print a
    // failure for thousands of them.
    size_t badVertices = 0;
    for (size_t v = 0; v < mesh.Positions.size(); ++v) {
        const glm::vec4& w = mesh.Weights[v];
        bool jointsKnown = true;
        for (int k = 0; k < 4; ++k) {
            // A joint index matters only where its weight is not zero. With 20 bones, weights
            // (0.7, 0.3, 0, 0) and joints (2, 5, 250, 0) pass, because slot 2 has no influence;
            // the same 250 with a weight of 0.1 would fail.
            jointsKnown = jointsKnown && (w[k] == 0.0f || mesh.Joints[v][k] < body->BoneCount());
        }
        // The conditional binds loosest, so it covers both tests and a vertex with both faults
        // still adds one. Weights summing to 0.995 are accepted, as they are 0.005 off; a sum of
        // 0.98 is counted as bad.
        badVertices += std::abs(w.x + w.y + w.z + w.w - 1.0f) > 0.01f || !jointsKnown ? 1 : 0;
    }
    EXPECT_EQ(badVertices, 0u) << "weights that do not sum to one or name a missing bone";
    for (size_t i = 0; i < body->BoneCount(); ++i) {
        EXPECT_NE(body->Bone(i), nullptr) << "bone " << i;
    }
}

// The last argument turns each row into a test name suffix, such as /Bean. GoogleTest wants these
// suffixes unique and made of letters, digits or underscores, so a new name must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Cast, CastModel,
    ::testing::Values(CastCase{"Bean", true}, CastCase{"Bunny", false}, CastCase{"Bear", false},
                      CastCase{"Cat", false}, CastCase{"Fox", false}, CastCase{"Frog", true},
                      CastCase{"Penguin", false}, CastCase{"Panda", false}, CastCase{"Robot", false},
                      CastCase{"Alien", false}, CastCase{"Octopus", false}, CastCase{"Chick", true},
                      CastCase{"Pig", false}, CastCase{"Monkey", false}, CastCase{"Dino", false},
                      CastCase{"Ghost", false}, CastCase{"Mushroom", false}, CastCase{"Donut", false},
                      CastCase{"Burger", false}, CastCase{"Cactus", true}, CastCase{"Owl", false},
                      CastCase{"Shark", false}, CastCase{"Snowman", true}, CastCase{"Koala", false}),
    [](const auto& info) { return std::string(info.param.name); });

class HatModel : public ::testing::TestWithParam<const char*> {};

// Checks the hat first as model data, for its root node's name and placement, and then as an
// instantiated object, for its renderer and outline.
TEST_P(HatModel, IsOneOutlinedMeshAtItsSeat) {
    testing_support::TestWorld world("asset-hats");
    auto model = Model::Load(std::string("Hats/") + GetParam());
    ASSERT_NE(model, nullptr);
    // Only Roots()[0] is examined below, so a second root would go unchecked if this let it
    // through.
    ASSERT_EQ(model->Roots().size(), 1u);
    const Model::Node& root = model->Nodes()[static_cast<size_t>(model->Roots()[0])];
    EXPECT_EQ(root.name, GetParam());
    EXPECT_LT(glm::length(root.translation), 1e-4f) << "the origin is where it touches the crown";
    // For a unit quaternion w is the cosine of half the angle, so 0.9999 leaves room for a turn of
    // about 1.6 degrees. The absolute value is needed because q and -q are the same rotation.
    EXPECT_GT(std::abs(root.rotation.w), 0.9999f) << "no rotation: up and front are the face bone's";
    GameObject& hat = model->Instantiate();
    // GetComponent asks the root object itself, so a hat whose mesh hangs on a child node fails
    // here.
    auto* renderer = hat.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The widest outline among the materials decides: widths of 0 and 0.5 pass, since one outlined
    // material is enough. A hat with no materials stays at 0 and fails.
    float outline = 0.0f;
    for (const auto& material : renderer->SharedMaterials()) {
        outline = std::max(outline, material->GetFloat("_OtlWidth"));
    }
    EXPECT_GT(outline, 0.3f) << "drawn with the cast's outline";
}

INSTANTIATE_TEST_SUITE_P(Hats, HatModel,
                         ::testing::Values("Crown", "Cap", "TopHat", "PartyCone", "WizardHat", "VikingHelmet",
                                           "ChefHat", "CowboyHat", "Beanie", "Headphones", "PropellerCap",
                                           "Halo", "Flower", "PirateHat", "BunnyEars", "SantaHat"),
                         [](const auto& info) { return std::string(info.param); });

TEST(AssetModels, EveryCommittedModelLoads) {
    testing_support::TestWorld world("asset-all");
    int loaded = 0;
    // Walking the folder also reaches models that no table in these tests names, so a newly added
    // .glb is covered without an edit here.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Paths::AssetsDir())) {
        if (entry.path().extension() != ".glb") {
            continue;
        }
        std::string error;
        // EXPECT keeps the walk going after a broken file. The message is streamed only once the
        // check has failed, by which time LoadFile has run and can have filled in the error.
        EXPECT_NE(Model::LoadFile(entry.path(), error), nullptr) << entry.path() << ": " << error;
        ++loaded;
    }
    // The sum is 46, a lower bound so that models can be added freely. Files that fail to load are
    // counted too, which makes this a check that the walk found the folder's content.
    EXPECT_GE(loaded, 24 + 16 + 1 + 3 + 1 + 1);
}

TEST(AssetModels, ArenaHasFourAreasOfSpotsAndTheStartRow) {
    testing_support::TestWorld world("asset-arena");
    auto model = Model::Load("QuestionBase1");
    ASSERT_NE(model, nullptr);
    GameObject& arena = model->Instantiate();
    // As laid out for four answers: answer 0 front left of the match camera, 1 front right, 2 and 3 behind
    // them.
    const float xs[] = {-1.45f, 1.45f, -1.45f, 1.45f};
    // The arrays are read in pairs by answer number: Area2 is expected at x -1.45 and z 1.1, with
    // y left unchecked.
    const float zs[] = {-0.9f, -0.9f, 1.1f, 1.1f};
    for (int a = 0; a < 4; ++a) {
        const std::string name = "Area" + std::to_string(a);
        GameObject* area = arena.FindChild(name);
        ASSERT_NE(area, nullptr) << name;
        glm::vec3 at = area->GetTransform().Position();
        EXPECT_NEAR(at.x, xs[a], 1e-3f) << name;
        EXPECT_NEAR(at.z, zs[a], 1e-3f) << name;
        int spots = 0;
        // Counts upwards and stops at the first gap. An area with Spot0 to Spot4 and then Spot6 to
        // Spot12 gives 5 and fails, even though it has twelve spots.
        while (area->FindChild("Spot" + std::to_string(spots)) != nullptr) {
            ++spots;
        }
        EXPECT_GE(spots, 10) << name << "/Spot0.. in order";
        auto* animator = area->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << name << " opens on its own";
        auto open = animator->FindClip("Open");
        ASSERT_NE(open, nullptr);
        EXPECT_GT(open->duration, 0.0f);
        // The Animator sits on the area, so the clip's targets are resolved from the area and not
        // from the arena.
        ExpectChannelsFindTheirNodes(*area, *open);
    }
    for (int s = 0; s < 7; ++s) {
        EXPECT_NE(arena.FindChild("Start" + std::to_string(s)), nullptr) << "Start" << s;
    }
}

// One row of the device table: what to load, which node must hold the Animator, and the clip it
// must find.
struct DeviceCase {
    const char* resource;
    const char* owner; // the animated node, "" for the model root
    const char* clip;
};
void PrintTo(const DeviceCase& c, std::ostream* out) {
    *out << c.resource << " " << c.clip;
}

class DeviceModel : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceModel, PlaysItsClip) {
    testing_support::TestWorld world("asset-devices");
    const DeviceCase& c = GetParam();
    auto model = Model::Load(c.resource);
    ASSERT_NE(model, nullptr);
    GameObject& device = model->Instantiate();
    // An empty owner selects the root directly, because FindChild looks below the object it is
    // called on. A device animated on a child node gives that child's path instead.
    GameObject* owner = *c.owner == '\0' ? &device : device.FindChild(c.owner);
    ASSERT_NE(owner, nullptr) << c.owner;
    auto* animator = owner->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    auto clip = animator->FindClip(c.clip);
    ASSERT_NE(clip, nullptr) << c.clip;
    EXPECT_GT(clip->duration, 0.1f);
    EXPECT_FALSE(clip->channels.empty());
    ExpectChannelsFindTheirNodes(*owner, *clip);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceModel,
                         ::testing::Values(DeviceCase{"Devices/Press", "", "Fire"},
                                           DeviceCase{"Devices/Ufo", "", "Move"},
                                           DeviceCase{"Devices/AnswerPad", "", "Splash"}),
                         [](const auto& info) {
                             // A slash is not allowed in a test name, so only the part after it is
                             // kept: in "Devices/Press" the slash is at 7 and the substring from 8
                             // is "Press".
                             std::string name = info.param.resource;
                             return name.substr(name.find('/') + 1);
                         });

TEST(AssetModels, UfoMoveCallsPlayAudioThenGoBackWhileItPlays) {
    auto model = Model::Load("Devices/Ufo");
    ASSERT_NE(model, nullptr);
    std::shared_ptr<const engine::AnimationClip> move;
    // If several clips are called Move the last one wins; if none is, the pointer stays null and
    // the assertion below ends the test.
    for (const auto& clip : model->ClipsOf(-1)) {
        move = clip->name == "Move" ? clip : move;
    }
    ASSERT_NE(move, nullptr);
    // Exactly two events are required before indices 0 and 1 are read.
    ASSERT_EQ(move->events.size(), 2u);
    EXPECT_EQ(move->events[0].function, "PlayAudio");
    EXPECT_EQ(move->events[1].function, "GoBack");
    // Together the checks demand 0 < PlayAudio < GoBack < duration, all strict, so an event placed
    // right at the start or the end of the clip fails.
    EXPECT_GT(move->events[0].time, 0.0f);
    EXPECT_LT(move->events[0].time, move->events[1].time);
    EXPECT_LT(move->events[1].time, move->duration) << "the saucer turns back before the clip ends";
}

TEST(AssetModels, ChestLidOpensAboutItsX) {
    testing_support::TestWorld world("asset-chest");
    auto model = Model::Load("Chest/Chest");
    ASSERT_NE(model, nullptr);
    GameObject& chest = model->Instantiate();
    EXPECT_EQ(chest.Name(), "Chest");
    GameObject* lid = chest.FindChild("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_NE(lid->GetComponentInChildren<engine::MeshRenderer>(), nullptr);
    // The axis and angle come from the extras stored on the lid's node, so they must sit on Lid
    // itself and not on a mesh below it.
    auto* extras = lid->GetComponent<engine::NodeExtras>();
    ASSERT_NE(extras, nullptr);
    EXPECT_EQ(extras->Get("openAxis"), "x");
    EXPECT_EQ(extras->Get("openAngle"), 60);
}

TEST(AssetModels, MapHasACountryNodeForEveryLevel) {
    testing_support::TestWorld world("asset-map");
    auto model = Model::Load("Map/World");
    ASSERT_NE(model, nullptr);
    GameObject& map = model->Instantiate();
    // A set, because many levels may share a country and both files feed it; each code is then
    // looked up once.
    std::set<std::string> codes;
    for (const char* file : {"LocalLevels/levels.json", "Cloud/source/levels.json"}) {
        auto text = engine::Files::ReadText(engine::Paths::AssetsDir() / file);
        ASSERT_TRUE(text) << file;
        // Malformed JSON or an absent key throws here or in the at() calls below, and GoogleTest
        // reports the exception as a failure of this test.
        const nlohmann::json levels = nlohmann::json::parse(*text);
        for (const auto& level : levels.at("levels")) {
            codes.insert(level.at("countryCode").get<std::string>());
        }
    }
    // Guards the check below, which would pass with nothing to look for if the level lists were
    // empty.
    EXPECT_GE(codes.size(), 40u);
    std::string missing;
    for (const std::string& code : codes) {
        GameObject* country = map.FindChild("Countries/" + code);
        if (country == nullptr || country->GetComponent<engine::MeshRenderer>() == nullptr) {
            // Gathers all the absent codes so that a single failure lists them together. A node
            // that exists but has no MeshRenderer of its own counts as missing too.
            missing += code + " ";
        }
    }
    EXPECT_TRUE(missing.empty()) << "no country mesh for " << missing;
}

} // namespace
