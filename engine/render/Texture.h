// A picture on the GPU: RGBA8 pixels, uploaded on first use by the renderer that draws it (its
// GpuResourceStore holds the GL name). Loading never touches GL, so it may run on a loader thread or in a
// headless run.
//
// A picture decoded from a file or from encoded bytes (a glTF's embedded image) lets its decoded pixels go
// once they are on the GPU, keeping only where they came from (the file's path, or the encoded bytes, a
// fraction of the size): Pixels() and an upload into a new GL context decode them again. Pictures made from
// pixels (generated rings, font pages) keep them.
//
// Texture::Load("Images/q12") reads <assets>/Images/q12.png (or .jpg) once and shares it; FromPixels and
// FromEncoded make private textures (generated rings, glTF-embedded pictures).
#pragma once

#include "engine/render/GpuResource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

class Texture : public GpuResource {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba, bool mipmaps);

    // Shared, cached by resource path; null (and logged) when it cannot be read.
    static std::shared_ptr<Texture> Load(std::string_view resourcePath);
    // Load with the assets folder given (read on the main thread): decodes into the same cache from a worker
    // thread, so a later Load of the path shares the picture. Null (and logged) when it cannot be read.
    static std::shared_ptr<Texture> LoadUnder(const std::filesystem::path& assetsDir,
                                              std::string_view resourcePath);
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, bool mipmaps = true);
    // PNG or JPEG bytes; null and `error` set when they do not decode.
    static std::shared_ptr<Texture> FromEncoded(const uint8_t* data, size_t size, bool mipmaps,
                                                std::string& error);
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba,
                                               bool mipmaps = false);
    // 1 x 1 opaque white: what a material without a picture samples.
    static const std::shared_ptr<Texture>& White();

    int Width() const { return width; }
    int Height() const { return height; }
    // The pixels, decoded again if they were let go after the upload.
    const std::vector<uint8_t>& Pixels() const;
    // The file the pixels were decoded from: they may go after the upload and are read from it again.
    void SetSourceFile(std::filesystem::path file) {
        sourceBytes.reset();
        sourceFile = std::move(file);
    }
    // Bytes held on the CPU side for the picture right now (decoded pixels plus encoded source).
    size_t CpuBytes() const;
    // Replaces the pixels (same or new size); uploaded again before the next draw.
    void SetPixels(int newWidth, int newHeight, std::vector<uint8_t> rgba);
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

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
    // Puts the pixels into the GL texture `glName` with the filter and wrap modes (the store's copy).
    void Upload(unsigned glName);
    // Decodes the pixels from the source again; false (and white pixels) when that fails.
    bool Restore() const;
    bool HasSource() const { return !sourceFile.empty() || sourceBytes != nullptr; }

    std::string name;
    int width;
    int height;
    mutable std::vector<uint8_t> pixels; // empty once uploaded when the picture has a source
    std::filesystem::path sourceFile;
    std::shared_ptr<const std::vector<uint8_t>> sourceBytes;
    bool mipmaps;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
};

} // namespace engine
