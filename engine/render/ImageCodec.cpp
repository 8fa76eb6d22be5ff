/*
 * Converts between PNG or JPEG bytes and RGBA8 pixels through the stb libraries. Decoding from a
 * file or into an Image ends in DecodeInto, which owns the decoder's buffer and lends it to a
 * callback. Writing runs through EncodePng, whose empty result stands for failure, and then an
 * atomic file write. Failures come back as false or an empty vector, with the reason in `error` or
 * the log.
 */
#include "engine/render/ImageCodec.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// stb hands over the PNG through this callback, possibly in several pieces, so each one is
// appended; `context` is the output vector.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool ImageCodec::Decode(const uint8_t* data, size_t size, Image& out, std::string& error) {
    return DecodeInto(
        data, size,
        [&out](int width, int height, const uint8_t* rgba) {
            out.width = width;
            out.height = height;
            // Widening before multiplying keeps the product out of int range limits; a 2 by 3
            // picture copies 2 * 3 * 4 = 24 bytes.
            out.rgba.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        },
        error);
}

bool ImageCodec::DecodeInto(const uint8_t* data, size_t size, const PixelUse& use, std::string& error) {
    // stb takes the length as an int, so anything above 0x7fffffff (2147483647) is refused before
    // the cast.
    if (data == nullptr || size == 0 || size > 0x7fffffff) {
        error = "no picture data";
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb expand every picture to RGBA, while `channels` receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        const char* reason = stbi_failure_reason();
        error = std::string("not a readable PNG or JPEG (") + (reason != nullptr ? reason : "unknown") + ")";
        return false;
    }
    // The buffer is freed right after this call, so `use` must copy or upload what it needs and
    // keep no pointer.
    use(width, height, pixels);
    stbi_image_free(pixels);
    return true;
}

bool ImageCodec::Probe(const uint8_t* data, size_t size, int& width, int& height, std::string& error) {
    if (data == nullptr || size == 0 || size > 0x7fffffff) {
        error = "no picture data";
        return false;
    }
    int channels = 0;
    if (stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) == 0 || width <= 0 ||
        height <= 0) {
        const char* reason = stbi_failure_reason();
        error = std::string("not a readable PNG or JPEG (") + (reason != nullptr ? reason : "unknown") + ")";
        return false;
    }
    return true;
}

bool ImageCodec::DecodeFile(const std::filesystem::path& file, Image& out, std::string& error) {
    auto bytes = Files::ReadBytes(file);
    if (!bytes) {
        error = "cannot read the file";
        return false;
    }
    return Decode(bytes->data(), bytes->size(), out, error);
}

std::vector<uint8_t> ImageCodec::EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    // Guards the encoder from reading past the pixels: 2 by 2 needs at least 16 bytes. Extra bytes
    // are accepted and ignored.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return out;
    }
    // Rows are tightly packed, so the stride is width * 4 bytes.
    stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.rgba.data(),
                           image.width * 4);
    return out;
}

bool ImageCodec::WritePng(const std::filesystem::path& file, const Image& image) {
    std::vector<uint8_t> png = EncodePng(image);
    if (png.empty()) {
        Log::Error("Failed to write picture '" + file.string() + "': the picture is empty.");
        return false;
    }
    // A bare file name has no parent path, so there is no folder to create.
    if (file.has_parent_path()) {
        Files::CreateFolders(file.parent_path());
    }
    if (!Files::WriteBytesAtomic(file, png)) {
        Log::Error("Failed to write picture '" + file.string() + "': cannot write the file.");
        return false;
    }
    return true;
}

} // namespace engine
