// A picture read from a file holds nothing but its size until it is drawn and nothing after; one decoded
// from encoded bytes lets its decoded pixels go once it is on the GPU. Both decode again when asked; a
// picture made from pixels keeps them.
#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TestWorld.h"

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
    EXPECT_EQ(fromFile->CpuBytes(), 0u) << "only the header was read";
    EXPECT_EQ(fromFile->Width(), decoded.width);
    EXPECT_EQ(fromFile->Height(), decoded.height);
    auto prepared = engine::Texture::LoadFile(file);
    prepared->Prepare(); // as a loader thread does for a picture about to be drawn
    EXPECT_EQ(prepared->CpuBytes(), decoded.rgba.size());
    ASSERT_NE(renderer->Gpu().TextureName(*prepared), 0u);
    EXPECT_EQ(prepared->CpuBytes(), 0u);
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

TEST_F(TextureMemory, AFileWhoseBodyDoesNotDecodeDrawsWhiteAndSaysSo) {
    const std::filesystem::path source = std::filesystem::path(BRELLO_SOURCE_DIR) / "assets/Flags/it.png";
    auto bytes = engine::Files::ReadBytes(source);
    ASSERT_TRUE(bytes);
    const std::filesystem::path file = outputDir / "TextureMemory-cut.png";
    bytes->resize(bytes->size() / 2); // the header is whole, the picture data is cut short
    ASSERT_TRUE(engine::Files::WriteBytesAtomic(file, *bytes));

    auto cut = engine::Texture::LoadFile(file);
    ASSERT_TRUE(cut) << "the header reads";
    testing_support::LogCapture log;
    ASSERT_NE(renderer->Gpu().TextureName(*cut), 0u);
    EXPECT_TRUE(log.Contains("Failed to decode texture '" + file.string() + "'"));
    EXPECT_EQ(cut->Pixels(),
              std::vector<uint8_t>(static_cast<size_t>(cut->Width()) * cut->Height() * 4, 255));

    std::string error;
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    ASSERT_TRUE(engine::Files::WriteBytesAtomic(file, text));
    EXPECT_EQ(engine::Texture::LoadFile(file), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load texture '" + file.string() + "': not a readable PNG or JPEG"));
}

} // namespace
} // namespace render_tests
