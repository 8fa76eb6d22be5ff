// A picture on the GPU: RGBA8 pixels (or one alpha byte a pixel: font pages), uploaded on first use by the
// renderer that draws it (its GpuResourceStore holds the GL name). Loading never touches GL, so it may run on
// a loader thread or in a headless run.
//
// A picture read from a file holds only its path and size until it is first drawn: the upload decodes the
// file straight into the GL texture and keeps nothing (a question's pictures are read when the match starts
// but drawn one at a time). A picture decoded from encoded bytes (a glTF's embedded image, decoded on the
// loader's thread) lets its pixels go once they are on the GPU and keeps the encoded bytes, a fraction of
// the size. Pixels() and an upload into a new GL context decode again from that source. Pictures made from
// pixels (generated rings, font pages) keep them.
//
// Texture::Load("Images/q12") reads <assets>/Images/q12.png (or .jpg) once and shares it; FromPixels and
// FromEncoded make private textures (generated rings, glTF-embedded pictures).
#pragma once

#include "engine/render/GpuResource.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };
// Alpha8: one byte a pixel, read by shaders as the sampled alpha (a font page's distances), at a quarter of
// the memory on both sides. Its colour channels are not to be read (black on ES and WebGL 2, white on
// desktop GL).
enum class TextureFormat { Rgba8, Alpha8 };

class Texture : public GpuResource {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba, bool mipmaps,
            TextureFormat format = TextureFormat::Rgba8);

    // Shared, cached by resource path; null (and logged) when it cannot be read.
    static std::shared_ptr<Texture> Load(std::string_view resourcePath);
    // Load with the assets folder given (read on the main thread): decodes into the same cache from a worker
    // thread, so a later Load of the path shares the picture. Null (and logged) when it cannot be read.
    static std::shared_ptr<Texture> LoadUnder(const std::filesystem::path& assetsDir,
                                              std::string_view resourcePath);
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, bool mipmaps = true);
    // The picture in `file`, whose bytes are `bytes`: only its header is read now; null and `error` set when
    // it is not a PNG or JPEG.
    static std::shared_ptr<Texture> FromFileBytes(const std::filesystem::path& file,
                                                  const std::vector<uint8_t>& bytes, bool mipmaps,
                                                  std::string& error);
    // PNG or JPEG bytes; null and `error` set when they do not decode.
    static std::shared_ptr<Texture> FromEncoded(const uint8_t* data, size_t size, bool mipmaps,
                                                std::string& error);
    // `pixels` holds 4 bytes a pixel for Rgba8, 1 for Alpha8.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> pixels,
                                               bool mipmaps = false,
                                               TextureFormat format = TextureFormat::Rgba8);
    // 1 x 1 opaque white: what a material without a picture samples.
    static const std::shared_ptr<Texture>& White();

    int Width() const { return width; }
    int Height() const { return height; }
    TextureFormat Format() const { return format; }
    // The pixels, decoded again if they were let go after the upload.
    const std::vector<uint8_t>& Pixels() const;
    // Decodes a picture read from a file now (on a loader thread, for one about to be drawn) so its upload
    // need not; the pixels go at the upload, as a decoded picture's do.
    void Prepare() const { Pixels(); }
    // The file the pixels were decoded from: they may go after the upload and are read from it again.
    void SetSourceFile(std::filesystem::path file) {
        sourceBytes.reset();
        sourceFile = std::move(file);
    }
    // Bytes held on the CPU side for the picture right now (decoded pixels plus encoded source).
    size_t CpuBytes() const;
    // Replaces the pixels (same or new size, the same format); uploaded again before the next draw.
    void SetPixels(int newWidth, int newHeight, std::vector<uint8_t> rgba);
    // The pixels to change in place (a font page's new glyphs), for a picture made from pixels: no copy is
    // made. PixelsChanged() then has them uploaded again before the next draw.
    uint8_t* EditPixels() { return pixels.data(); }
    void PixelsChanged() { Changed(); }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // Called on the main thread with the RGBA8 pixels each time they go to the GPU (they need not be kept
    // afterwards): what must be learnt from them once, such as where a sprite is opaque, is read here. A
    // reader returning false is dropped (its sprite is gone). Added on the main thread too.
    using PixelReader = std::function<bool(const Texture& texture, const uint8_t* rgba)>;
    void ReadAtUpload(PixelReader reader) { uploadReaders.push_back(std::move(reader)); }

    bool Mipmaps() const { return mipmaps; }
    // Pictures only ever drawn at about their size or larger need no mipmaps (nor their generation, which a
    // software driver pays dearly for); takes effect at the next upload.
    void SetMipmaps(bool value);
    TextureFilter Filter() const { return filter; }
    void SetFilter(TextureFilter value);
    TextureWrap Wrap() const { return wrap; }
    void SetWrap(TextureWrap value);

private:
    friend class GpuResourceStore;
    struct NoPixels {};
    Texture(int width, int height, bool mipmaps, NoPixels);
    // Puts the pixels into the GL texture `glName` with the filter and wrap modes (the store's copy).
    void Upload(unsigned glName);
    // Decodes the source and lends the pixels to `use`; white pixels (and logged) when that fails.
    void Decode(const std::function<void(const uint8_t* rgba)>& use) const;
    // Decodes the pixels from the source into `pixels`.
    void Restore() const;
    bool HasSource() const { return !sourceFile.empty() || sourceBytes != nullptr; }
    size_t ByteCount() const {
        return static_cast<size_t>(width) * static_cast<size_t>(height) *
               (format == TextureFormat::Alpha8 ? 1 : 4);
    }

    std::string name;
    int width;
    int height;
    mutable std::vector<uint8_t> pixels; // empty once uploaded when the picture has a source
    std::filesystem::path sourceFile;
    std::shared_ptr<const std::vector<uint8_t>> sourceBytes;
    bool mipmaps;
    TextureFormat format = TextureFormat::Rgba8;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    std::vector<PixelReader> uploadReaders;
};

} // namespace engine
