// A picture decoded from a file or from encoded bytes lets its decoded pixels go once it is on the GPU and
// decodes them again when asked; a picture made from pixels keeps them.
#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "tests/render/RenderFixture.h"

namespace render_tests {
namespace {

class TextureMemory : public RenderFixture {};

TEST_F(TextureMemory, DecodedPixelsGoAfterTheUploadAndComeBackWhenAsked) {
    const std::filesystem::path file = std::filesystem::path(BRELLO_SOURCE_DIR) / "assets/Flags/it.png";
    auto bytes = engine::Files::ReadBytes(file);
    ASSERT_TRUE(bytes);
    engine::Image decoded;
    std::string error;
    ASSERT_TRUE(engine::ImageCodec::Decode(bytes->data(), bytes->size(), decoded, error)) << error;

    auto fromFile = engine::Texture::LoadFile(file);
    ASSERT_TRUE(fromFile);
    auto fromBytes = engine::Texture::FromEncoded(bytes->data(), bytes->size(), false, error);
    ASSERT_TRUE(fromBytes);
    auto fromPixels = engine::Texture::FromPixels(decoded.width, decoded.height, decoded.rgba);
    const size_t size = decoded.rgba.size();

    ASSERT_NE(renderer->Gpu().TextureName(*fromFile), 0u);
    ASSERT_NE(renderer->Gpu().TextureName(*fromBytes), 0u);
    ASSERT_NE(renderer->Gpu().TextureName(*fromPixels), 0u);
    EXPECT_EQ(fromFile->CpuBytes(), 0u) << "the file is the source";
    EXPECT_EQ(fromBytes->CpuBytes(), bytes->size()) << "only the encoded bytes stay";
    EXPECT_EQ(fromPixels->CpuBytes(), size) << "nothing else could give them back";

    EXPECT_EQ(fromFile->Pixels(), decoded.rgba);
    EXPECT_EQ(fromBytes->Pixels(), decoded.rgba);
    EXPECT_EQ(fromFile->Width(), decoded.width);

    // Pixels set by hand are the picture from then on: kept, and uploaded again.
    fromFile->SetPixels(1, 1, {1, 2, 3, 255});
    ASSERT_NE(renderer->Gpu().TextureName(*fromFile), 0u);
    EXPECT_EQ(fromFile->Pixels(), (std::vector<uint8_t>{1, 2, 3, 255}));
    EXPECT_EQ(fromFile->CpuBytes(), 4u);
}

} // namespace
} // namespace render_tests
