// Decoding PNG/JPEG into RGBA8 and encoding RGBA8 as PNG (screenshots, test pictures). Wraps stb_image and
// stb_image_write, compiled into this class's source so the sanitizers see them too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels, rows from top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at column x, row y counted from the top.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class ImageCodec {
public:
    static bool Decode(const uint8_t* data, size_t size, Image& out, std::string& error);
    // Decodes and lends the RGBA pixels to `use` before letting them go: no copy of them is made (an upload
    // straight from the decoder's buffer).
    using PixelUse = std::function<void(int width, int height, const uint8_t* rgba)>;
    static bool DecodeInto(const uint8_t* data, size_t size, const PixelUse& use, std::string& error);
    // Reads only the size from the header (a PNG's or JPEG's); false and `error` set when it is neither.
    static bool Probe(const uint8_t* data, size_t size, int& width, int& height, std::string& error);
    static bool DecodeFile(const std::filesystem::path& file, Image& out, std::string& error);
    static std::vector<uint8_t> EncodePng(const Image& image);
    // Writes atomically; logs "Failed to write picture '<file>': <reason>." and returns false on failure.
    static bool WritePng(const std::filesystem::path& file, const Image& image);
};

} // namespace engine
