/*
 * Makes textures from files, encoded bytes or raw pixels, and puts them into GL when asked. A
 * texture with a source (a file path or encoded bytes) may have an empty pixel vector: Pixels()
 * refills it, while Upload decodes straight into GL. One without a source has to keep its pixels,
 * as nothing could bring them back. Width and height are fixed before any decode, and each decode
 * is checked against them.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImageCodec.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace engine {
namespace {

void RegisterLoader() {
    // The static's initialiser runs once, even when several threads load their first picture
    // together, so the loader is registered a single time.
    static const bool registered = [] {
        Resources::RegisterLoader<Texture>({".png", ".jpg", ".jpeg"},
                                           [](const std::filesystem::path& file, std::string& error) {
                                               auto bytes = Files::ReadBytes(file);
                                               if (!bytes) {
                                                   error = "cannot read the file";
                                                   return std::shared_ptr<Texture>();
                                               }
                                               return Texture::FromFileBytes(file, *bytes, true, error);
                                           });
        return true;
    }();
    (void)registered;
}

} // namespace

Texture::Texture(int w, int h, std::vector<uint8_t> rgba, bool mips, TextureFormat pixelFormat)
    : width(w), height(h), pixels(std::move(rgba)), mipmaps(mips), format(pixelFormat) {
    // Forces the vector to the exact size GL will read: a short one is filled up with 255, a long
    // one is cut. A 2 x 2 Rgba8 picture always ends up with 16 bytes.
    pixels.resize(ByteCount(), 255);
}

// Leaves the pixels empty, so the caller has to set a source before the picture is drawn or read.
Texture::Texture(int w, int h, bool mips, NoPixels) : width(w), height(h), mipmaps(mips) {}

std::shared_ptr<Texture> Texture::Load(std::string_view resourcePath) {
    RegisterLoader();
    auto texture = Resources::Load<Texture>(resourcePath);
    // Null can also mean that the picture exists but did not load; the message here is only for a
    // path with no picture behind it.
    if (!texture && !Resources::Exists<Texture>(resourcePath)) {
        Log::Error("Failed to load texture '" + std::string(resourcePath) + "': no such picture.");
    }
    return texture;
}

std::shared_ptr<Texture> Texture::LoadUnder(const std::filesystem::path& assetsDir,
                                            std::string_view resourcePath) {
    RegisterLoader();
    auto texture = Resources::LoadUnder<Texture>(assetsDir, resourcePath);
    if (!texture && !Resources::FindUnder(assetsDir, resourcePath, {".png", ".jpg", ".jpeg"})) {
        Log::Error("Failed to load texture '" + std::string(resourcePath) + "': no such picture under '" +
                   assetsDir.string() + "'.");
    }
    return texture;
}

// Goes round the resource cache: each call reads the file and makes a texture of its own.
std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, bool mips) {
    std::string error;
    auto bytes = Files::ReadBytes(file);
    if (!bytes) {
        Log::Error("Failed to load texture '" + file.string() + "': cannot read the file.");
        return nullptr;
    }
    auto texture = FromFileBytes(file, *bytes, mips, error);
    if (!texture) {
        Log::Error("Failed to load texture '" + file.string() + "': " + error + ".");
    }
    return texture;
}

std::shared_ptr<Texture> Texture::FromFileBytes(const std::filesystem::path& file,
                                                const std::vector<uint8_t>& bytes, bool mips,
                                                std::string& error) {
    int w = 0;
    int h = 0;
    // Only the size is taken from the bytes, which are not kept; the first decode reads the file
    // again through the source path set below.
    if (!ImageCodec::Probe(bytes.data(), bytes.size(), w, h, error)) {
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Texture> texture(new Texture(w, h, mips, NoPixels{}));
    texture->SetName(file.stem().string());
    texture->SetSourceFile(file);
    return texture;
}

std::shared_ptr<Texture> Texture::FromEncoded(const uint8_t* data, size_t size, bool mips,
                                              std::string& error) {
    Image image;
    if (!ImageCodec::Decode(data, size, image, error)) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(image.width, image.height, std::move(image.rgba), mips);
    // The copy of the encoded bytes makes this a texture with a source, which lets Upload free the
    // decoded pixels.
    texture->sourceBytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba, bool mips,
                                             TextureFormat pixelFormat) {
    return std::make_shared<Texture>(w, h, std::move(rgba), mips, pixelFormat);
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto texture = FromPixels(1, 1, {255, 255, 255, 255});
        texture->SetName("White");
        return texture;
    }();
    return white;
}

// Const for callers, yet it may decode and fill the mutable vector. If the decode fails the vector
// is filled with white, so a picture with a source and a real size does not come back empty.
const std::vector<uint8_t>& Texture::Pixels() const {
    if (pixels.empty() && HasSource() && width > 0 && height > 0) {
        Restore();
    }
    return pixels;
}

size_t Texture::CpuBytes() const {
    return pixels.size() + (sourceBytes ? sourceBytes->size() : 0);
}

void Texture::Decode(const std::function<void(const uint8_t* rgba)>& use) const {
    std::string error;
    bool ok = false;
    // The decoder lends its buffer to this callback. Users of the buffer read width x height x 4
    // bytes, so a file replaced by one of another size since loading must be refused: its buffer
    // could be shorter than that.
    ImageCodec::PixelUse take = [&](int decodedWidth, int decodedHeight, const uint8_t* rgba) {
        if (decodedWidth != width || decodedHeight != height) {
            error = "its size changed";
            return;
        }
        ok = true;
        use(rgba);
    };
    // Encoded bytes in memory win over the file, which is read from disk anew at each decode.
    if (sourceBytes) {
        ImageCodec::DecodeInto(sourceBytes->data(), sourceBytes->size(), take, error);
    } else if (auto bytes = Files::ReadBytes(sourceFile)) {
        ImageCodec::DecodeInto(bytes->data(), bytes->size(), take, error);
    } else {
        error = "cannot read the file";
    }
    // The user still gets a full buffer after a failure, so an upload defines its texture and
    // Restore fills its vector. A 2 x 2 picture gets 16 bytes of 255.
    if (!ok) {
        Log::Error("Failed to decode texture '" + (sourceFile.empty() ? name : sourceFile.string()) +
                   "': " + error + ".");
        std::vector<uint8_t> white(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        use(white.data());
    }
}

void Texture::Restore() const {
    Decode([this](const uint8_t* rgba) {
        pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    });
}

// Both sources are dropped, since otherwise the next upload would free these pixels and a later
// decode would bring the old picture back.
void Texture::SetPixels(int newWidth, int newHeight, std::vector<uint8_t> rgba) {
    sourceFile.clear(); // the pixels are the picture now
    sourceBytes.reset();
    width = newWidth;
    height = newHeight;
    pixels = std::move(rgba);
    pixels.resize(ByteCount(), 255);
    Changed();
}

void Texture::SetFilter(TextureFilter value) {
    filter = value;
    Changed();
}

void Texture::SetMipmaps(bool value) {
    // A new upload may have to decode the picture again, so setting the same value costs nothing.
    if (mipmaps != value) {
        mipmaps = value;
        Changed();
    }
}

void Texture::SetWrap(TextureWrap value) {
    wrap = value;
    Changed();
}

void Texture::Upload(unsigned glName) {
    glBindTexture(GL_TEXTURE_2D, glName);
    // Rows are packed without padding. GL's default alignment of 4 would expect an Alpha8 row 5
    // pixels wide to take 8 bytes, and would skew the picture and read past its end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The sampling modes and the level count go first: told the texture has no levels past the first, or
    // all of them, the driver sizes its storage once (else it may keep one level and make the whole chain
    // again in glGenerateMipmap, with the first level twice over in between).
    int levels = 1;
    if (mipmaps) {
        // Counts the halvings of the longer side down to 1. For 300 x 100 that is 300, 150, 75,
        // 37, 18, 9, 4, 2, 1: nine levels, so the highest level index is 8.
        for (int size = std::max(width, height); size > 1; size /= 2) {
            ++levels;
        }
    }
    GLint magFilter = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint minFilter = magFilter;
    // Only minifying can choose between levels; magnifying has no mipmap modes in GL.
    if (mipmaps) {
        minFilter = filter == TextureFilter::Nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    }
    GLint wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // Fills level 0 and shows the same pixels to the readers while the buffer is still valid. Null
    // only reserves storage, so there is nothing to read.
    auto define = [this](const uint8_t* rgba) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        if (rgba != nullptr) {
            std::erase_if(uploadReaders,
                          [this, rgba](const PixelReader& read) { return !read(*this, rgba); });
        }
    };
    // One byte a pixel does not suit readers that expect RGBA8, so this branch leaves without
    // calling them. It also keeps the pixels, which EditPixels changes in place.
    if (format == TextureFormat::Alpha8) {
        if (GlContext::IsEs()) { // ES and WebGL 2 keep the alpha-only format...
            glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                         pixels.data());
        } else { // ... desktop core has only red, moved into alpha by a swizzle
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
        if (mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        return;
    }
    if (!pixels.empty()) {
        define(pixels.data());
        if (HasSource()) {
            // Swapping with an empty vector gives the memory back; clear() would keep the
            // capacity.
            std::vector<uint8_t>().swap(pixels); // on the GPU now; decoded again should it be needed
        }
    } else if (HasSource()) {
        Decode(define); // straight from the decoder's buffer: the pixels are never kept
    } else {
        define(nullptr);
    }
    // Has to follow the upload of level 0, from which GL computes the smaller levels.
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

} // namespace engine
