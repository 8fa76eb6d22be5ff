// Loading a glTF binary and building it as objects: names and bone paths, skins, materials from extras,
// the animator it comes with, and what happens with a broken file.
#include "engine/render/Model.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NodeExtras.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Model;

// Child names from the model root down, joined by slashes, as FindChild walks them. The last one
// is the bone the hat hangs on.
constexpr const char* HAT_BONE = "spine/spine.001/spine.002/spine.003/spine.004/face";

// The source directory comes from the build, so the samples are found whatever directory the tests
// run in.
std::filesystem::path Fixture(const char* file) {
    return std::filesystem::path(BRELLO_SOURCE_DIR) / "samples" / "assets" / file;
}

// The check here does not stop the calling test, so a failed load still returns null. Callers must
// assert on the result before they use it.
std::shared_ptr<Model> LoadFixture(const char* file) {
    std::string error;
    auto model = Model::LoadFile(Fixture(file), error);
    EXPECT_NE(model, nullptr) << error;
    return model;
}

TEST(Model, InstantiatesItsNodesSoABoneIsFoundByPathAndCanCarryAHat) {
    testing_support::TestWorld world("model");
    auto bean = LoadFixture("TestBean.glb");
    auto hat = LoadFixture("TestHat.glb");
    ASSERT_TRUE(bean && hat);

    GameObject& character = bean->Instantiate();
    EXPECT_EQ(character.Name(), "TestBean") << "the single root node is the model root";
    GameObject* face = character.FindChild(HAT_BONE);
    ASSERT_NE(face, nullptr);
    EXPECT_NEAR(face->GetTransform().Position().y, 1.02f, 1e-4f);

    GameObject& worn = hat->Instantiate(face);
    // With no local offset the hat's origin sits on the bone, so the height sampled below is the
    // bone's own.
    worn.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    world.Step();
    EXPECT_EQ(worn.Parent(), face);
    // The idle clip bobs the spine, and the hat rides along on the face bone.
    float lowest = 1e9f;
    // Both limits start far outside any real height, so the first sample replaces both.
    float highest = -1e9f;
    // The spread over 60 steps is measured rather than the last height, since a bobbing bone may
    // end close to where it began.
    for (int i = 0; i < 60; ++i) {
        world.Step();
        float y = worn.GetTransform().Position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_GT(highest - lowest, 0.01f);

    auto* body = character.GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Owner().Name(), "Body");
    ASSERT_EQ(body->BoneCount(), 6u);
    // The skin must be bound to the very object found by path. If it had a copy, the body and the
    // hat would follow different bones.
    EXPECT_EQ(body->Bone(5), face);
    // Body and eyes differ only in colour and line: one part, their colours in the vertices.
    ASSERT_EQ(body->MaterialCount(), 1u);
    const engine::Material& skin = *body->SharedMaterial(0);
    EXPECT_EQ(skin.GetShader()->Name(), "Toon");
    EXPECT_FLOAT_EQ(skin.GetFloat("_OtlWidth"), 0.02f);
    // The match is exact on all four channels, so the colour must reach the vertices without
    // rounding or conversion.
    const auto& colors = body->GetMesh()->Colors;
    EXPECT_NE(std::find(colors.begin(), colors.end(), glm::vec4(1.0f, 0.55f, 0.1f, 1.0f)), colors.end())
        << "the display colour from the extras";

    auto* extras = character.GetComponent<engine::NodeExtras>();
    ASSERT_NE(extras, nullptr);
    EXPECT_FLOAT_EQ(extras->Get("height").get<float>(), 1.05f);

    auto* animator = character.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Controller()->name, "Character");
    EXPECT_EQ(animator->CurrentState(), "Idle");
    ASSERT_NE(animator->FindClip("Cheer"), nullptr);
    // Looping is set clip by clip: Cheer plays once while Idle, the state the animator starts in,
    // repeats.
    EXPECT_FALSE(animator->FindClip("Cheer")->loop);
    EXPECT_TRUE(animator->FindClip("Idle")->loop);
}

// Two instances hold the same mesh and material pointers, so a change to a shared one shows in
// both. Their bones are separate objects, which lets each be placed and posed alone.
TEST(Model, InstancesShareMeshesAndMaterialsButNotObjects) {
    testing_support::TestWorld world("model-share");
    auto bean = LoadFixture("TestBean.glb");
    ASSERT_TRUE(bean);
    // glm::quat takes w first, so this is the identity rotation.
    GameObject& one = bean->Instantiate(glm::vec3(2.0f, 0.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    GameObject& two = bean->Instantiate();
    auto* first = one.GetComponentInChildren<engine::SkinnedMeshRenderer>();
    auto* second = two.GetComponentInChildren<engine::SkinnedMeshRenderer>();
    EXPECT_EQ(first->GetMesh(), second->GetMesh());
    EXPECT_EQ(first->SharedMaterial(0), second->SharedMaterial(0));
    EXPECT_NE(first->Bone(0), second->Bone(0));
    EXPECT_EQ(one.GetTransform().Position(), glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST(Model, MeshesComeOverIntoTheLeftHandedWorldFacingOutwards) {
    auto hat = LoadFixture("TestHat.glb");
    ASSERT_TRUE(hat);
    const engine::Mesh& mesh = *hat->Meshes().at(0).mesh;
    glm::vec3 center = mesh.GetBounds().Center();
    int outward = 0;
    int triangles = 0;
    // Adding 2 to the index instead of subtracting it from the unsigned size keeps an empty list
    // from wrapping round to a huge bound.
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const glm::vec3& a = mesh.Positions[mesh.Indices[i]];
        const glm::vec3& b = mesh.Positions[mesh.Indices[i + 1]];
        const glm::vec3& c = mesh.Positions[mesh.Indices[i + 2]];
        // The cross product follows the corner order: corners (0,0,0), (1,0,0), (0,1,0) give
        // (0,0,1), and swapping the last two gives (0,0,-1).
        glm::vec3 n = glm::cross(b - a, c - a);
        // A sliver's cross product is too short for its direction to mean anything, so it is left
        // out of both counts.
        if (glm::length(n) < 1e-9f) {
            continue;
        }
        ++triangles;
        glm::vec3 normal = mesh.Normals[mesh.Indices[i]];
        outward += glm::dot(n, normal) > 0.0f ? 1 : 0; // the winding agrees with the (outward) normals
    }
    // Without a minimum, a mesh with no usable triangles would pass the next check as 0 equals 0.
    EXPECT_GT(triangles, 100);
    EXPECT_EQ(outward, triangles);
    EXPECT_GT(center.y, 0.1f);
}

TEST(Model, ABrokenFileIsRefusedWithAReason) {
    testing_support::TestWorld world("model-broken");
    std::string error;
    // Eight bytes hold a valid start but end before the header does.
    EXPECT_EQ(Model::FromGlb({'g', 'l', 'T', 'F', 2, 0, 0, 0}, "Broken", error), nullptr);
    EXPECT_FALSE(error.empty());

    // A real file cut short.
    auto bytes = engine::Files::ReadBytes(Fixture("TestBean.glb"));
    ASSERT_TRUE(bytes);
    // The start of the file stays intact, but the length stated in its header no longer matches
    // the bytes given.
    bytes->resize(bytes->size() / 2);
    // Cleared before each attempt, so a message left by the previous one cannot satisfy the next
    // check.
    error.clear();
    EXPECT_EQ(Model::FromGlb(*bytes, "Half", error), nullptr);
    EXPECT_FALSE(error.empty());

    // A binary that points at a file elsewhere on the machine does not get it read.
    std::filesystem::path secret = world.DataDir() / "secret.bin";
    // The file exists and its four characters match the byteLength of 4 below, so neither a
    // missing file nor a wrong size can be the reason for the refusal.
    ASSERT_TRUE(engine::Files::WriteTextAtomic(secret, "1234"));
    std::string json = R"({"asset":{"version":"2.0"},"buffers":[{"uri":")" + secret.string() +
                       R"(","byteLength":4}],"bufferViews":[{"buffer":0,"byteLength":4}],)"
                       R"("scenes":[{"nodes":[]}],"scene":0})";
    // Chunks in a binary glTF are aligned to four bytes, and JSON is padded with spaces: a length
    // of 61 would grow to 64.
    while (json.size() % 4 != 0) {
        json += ' ';
    }
    std::vector<uint8_t> glb;
    // Writes the low byte first, as the format requires: 2 becomes the bytes 2, 0, 0, 0.
    auto put32 = [&glb](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            glb.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    put32(0x46546C67);
    put32(2);
    // The total counts the five 32-bit words written here, 20 bytes, plus the padded JSON. The
    // next word counts the JSON alone.
    put32(static_cast<uint32_t>(20 + json.size()));
    put32(static_cast<uint32_t>(json.size()));
    put32(0x4E4F534A);
    glb.insert(glb.end(), json.begin(), json.end());
    error.clear();
    EXPECT_EQ(Model::FromGlb(glb, "Pointer", error), nullptr);
    // The reason has to name the file, which shows that the outside reference was refused and not
    // the hand-made container.
    EXPECT_NE(error.find("secret.bin"), std::string::npos) << error;

    // Load takes no error string and reports through the log, so the capture must be in place
    // before the call.
    testing_support::LogCapture log;
    EXPECT_EQ(Model::Load("Characters/NoSuchCharacter"), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load model 'Characters/NoSuchCharacter'"));
}

} // namespace

namespace {

// Counts calls instead of setting flags, so an event that fires twice is told apart from one that
// fires once.
class UfoProbe final : public engine::Component {
public:
    void PlayAudio() { ++sounds; }
    void GoBack() { ++returns; }
    int sounds = 0;
    int returns = 0;
};

// The game's own device models: the UFO's "Move" clip calls PlayAudio and GoBack on the UFO's components at
// the times its author set, and each answer area of the arena opens with an animator of its own.
TEST(Model, DeviceClipsCallTheirEventsAndAreasAnimateOnTheirOwn) {
    testing_support::TestWorld world("model-devices");
    // Ties an event name to a method of one component type. Both names are registered before the
    // clip plays, and the probe sits on the UFO's root object, where the events are delivered.
    engine::AnimationEvents::Register<UfoProbe>("PlayAudio", &UfoProbe::PlayAudio);
    engine::AnimationEvents::Register<UfoProbe>("GoBack", &UfoProbe::GoBack);
    auto ufo = Model::Load("Devices/Ufo");
    ASSERT_NE(ufo, nullptr);
    GameObject& device = ufo->Instantiate();
    auto& probe = device.AddComponent<UfoProbe>();
    auto* animator = device.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    world.Step();
    animator->SetTrigger("Move");
    world.Run(0.5);
    // Neither count can go below zero, so a sum of 0 means that neither event has fired yet.
    EXPECT_EQ(probe.sounds + probe.returns, 0);
    world.Run(5.0);
    // By now 5.5 seconds have passed since the trigger, and exactly one call of each shows that no
    // event was missed or repeated.
    EXPECT_EQ(probe.sounds, 1);
    EXPECT_EQ(probe.returns, 1);

    auto arena = Model::Load("QuestionBase1");
    ASSERT_NE(arena, nullptr);
    GameObject& base = arena->Instantiate();
    int areas = 0;
    for (auto* area : base.GetComponentsInChildren<engine::Animator>()) {
        // Animators without an Open clip are passed over, so only the answer areas are counted.
        if (area->FindClip("Open") != nullptr) {
            ++areas;
            EXPECT_NE(&area->Owner(), &base) << "an area plays its own Open";
        }
    }
    EXPECT_EQ(areas, 4);
}

} // namespace
