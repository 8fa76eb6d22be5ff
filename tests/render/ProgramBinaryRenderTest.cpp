// Program binaries on a real driver: a built program is kept, the next build takes the kept one, and a
// damaged or refused entry is rebuilt from source with a log line, never a failure. The UI's programs go
// through the renderer's store as the scene's do (a run whose programs all come from binaries never starts
// the driver's shader compiler, which stays resident once it has).
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/GlContext.h"
#include "engine/render/ProgramBinaryStore.h"
#include "engine/render/ShaderProgram.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TestWorld.h"

#include <epoxy/gl.h>

namespace render_tests {
namespace {

constexpr const char* VERTEX = R"(
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";
constexpr const char* FRAGMENT = R"(
uniform vec4 _Color;
out vec4 oColor;
void main() { oColor = _Color; }
)";

class ProgramBinaryRender : public RenderFixture {};

TEST_F(ProgramBinaryRender, KeepsProgramsAndRebuildsDamagedOnes) {
    if (!engine::ProgramBinaryStore::Supported()) {
        GTEST_SKIP() << "this driver hands out no program binaries";
    }
    const std::filesystem::path folder = outputDir / "program-binaries";
    std::filesystem::remove_all(folder);
    engine::ProgramBinaryStore store(folder);
    std::string error;
    auto first = engine::ShaderProgram::Build("Test/Flat", VERTEX, FRAGMENT, "", error, &store);
    ASSERT_NE(first, nullptr) << error;
    ASSERT_TRUE(first->Has(engine::ShaderProgram::VIEW_PROJ));
    ASSERT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    const std::filesystem::path file = std::filesystem::directory_iterator(folder)->path();

    // The next build takes the kept binary: the same uniforms, and the entry is left as it was.
    const auto kept = engine::Files::ReadBytes(file);
    ASSERT_TRUE(kept.has_value());
    {
        testing_support::LogCapture log;
        auto second = engine::ShaderProgram::Build("Test/Flat", VERTEX, FRAGMENT, "", error, &store);
        ASSERT_NE(second, nullptr) << error;
        EXPECT_TRUE(second->Has(engine::ShaderProgram::VIEW_PROJ));
        EXPECT_FALSE(log.Contains("Test/Flat")) << "nothing to say about a good entry";
    }

    // Damaged bytes, and a whole entry of this driver and these sources that the driver refuses (the file is
    // named after the source hash): each is rebuilt from source and replaced by a good entry.
    std::vector<uint8_t> damaged = *kept;
    damaged[damaged.size() / 2] ^= 0xff;
    engine::ProgramBinaryStore::Entry junk;
    junk.driver = engine::ProgramBinaryStore::DriverKey();
    junk.sourceHash = file.stem().string();
    junk.format = 1;
    junk.binary = {0xde, 0xad, 0xbe, 0xef};
    std::string why;
    ASSERT_TRUE(engine::ProgramBinaryStore::Decode(engine::ProgramBinaryStore::Encode(junk), junk.driver,
                                                   junk.sourceHash, why)
                    .has_value())
        << "only the driver can refuse it: " << why;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {{"damaged", damaged, "damaged"},
                 {"refused", engine::ProgramBinaryStore::Encode(junk), "refused"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::Files::WriteBytesAtomic(file, c.bytes));
        testing_support::LogCapture log;
        auto rebuilt = engine::ShaderProgram::Build("Test/Flat", VERTEX, FRAGMENT, "", error, &store);
        ASSERT_NE(rebuilt, nullptr) << c.what << ": " << error;
        EXPECT_TRUE(rebuilt->Has(engine::ShaderProgram::VIEW_PROJ)) << c.what;
        EXPECT_TRUE(log.Contains("Failed to load cached shader 'Test/Flat'")) << c.what;
        EXPECT_TRUE(log.Contains(c.reason)) << c.what;
        EXPECT_TRUE(log.Contains("building it from source")) << c.what;
        auto now = engine::Files::ReadBytes(file);
        ASSERT_TRUE(now.has_value()) << c.what;
        auto entry = engine::ProgramBinaryStore::Decode(*now, junk.driver, junk.sourceHash, why);
        ASSERT_TRUE(entry.has_value()) << c.what << ": a good entry takes its place (" << why << ")";
        EXPECT_NE(entry->binary, junk.binary) << c.what;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramBinaryRender, TheUiProgramIsKeptWithTheScenesPrograms) {
    if (!engine::ProgramBinaryStore::Supported()) {
        GTEST_SKIP() << "this driver hands out no program binaries";
    }
    {
        engine::World::BuildScope scope(app->GetWorld());
        engine::Canvas& canvas = engine::UiFactory::CreateCanvas("Hud", 10);
        engine::UiImage& panel = engine::UiFactory::CreateImage(
            canvas.Owner(), "Panel", engine::UiSprites::Load("Sprites/ui/button_orange"), {600, 180});
        panel.GetRectTransform().Place({0.5f, 0.5f}, {600, 180}, {0, 0});
    }
    RunFrames(2);
    const engine::Image before = Capture("ui-before");
    const std::filesystem::path folder = engine::Paths::DataDir() / "shader-cache";
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    ASSERT_FALSE(entries.empty()) << "a world of only a canvas keeps its UI program in " << folder;

    // Damaged entries are rebuilt from source: the UI renderer of a new context looks for its program there.
    for (const auto& file : entries) {
        auto bytes = engine::Files::ReadBytes(file);
        ASSERT_TRUE(bytes.has_value());
        (*bytes)[bytes->size() / 2] ^= 0xff;
        ASSERT_TRUE(engine::Files::WriteBytesAtomic(file, *bytes));
    }
    auto* platform = dynamic_cast<engine::SdlPlatform*>(&app->GetPlatform());
    ASSERT_NE(platform, nullptr);
    testing_support::LogCapture log;
    ASSERT_TRUE(platform->ReplaceContext());
    const engine::Image after = Capture("ui-after");
    EXPECT_TRUE(log.Contains("Failed to load cached shader 'UI'"));
    EXPECT_TRUE(log.Contains("building it from source"));
    EXPECT_EQ(before.rgba, after.rgba) << "see render-output/ProgramBinaryRender.*.png";
}

} // namespace
} // namespace render_tests
