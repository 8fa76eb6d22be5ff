// Program binaries on a real driver: a built program is kept, the next build takes the kept one, and a
// damaged or refused entry is rebuilt from source with a log line, never a failure.
#include "engine/io/Files.h"
#include "engine/render/GlContext.h"
#include "engine/render/ProgramBinaryStore.h"
#include "engine/render/ShaderProgram.h"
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

} // namespace
} // namespace render_tests
