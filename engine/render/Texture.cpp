#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/ImageCodec.h"

#include <epoxy/gl.h>

namespace engine {
namespace {

void RegisterLoader() {
    static const bool registered = [] {
        Resources::RegisterLoader<Texture>(
            {".png", ".jpg", ".jpeg"}, [](const std::filesystem::path& file, std::string& error) {
                auto bytes = Files::ReadBytes(file);
                if (!bytes) {
                    error = "cannot read the file";
                    return std::shared_ptr<Texture>();
                }
                auto texture = Texture::FromEncoded(bytes->data(), bytes->size(), true, error);
                if (texture) {
                    texture->SetName(file.stem().string());
                    texture->SetSourceFile(file);
                }
                return texture;
            });
        return true;
    }();
    (void)registered;
}

} // namespace

Texture::Texture(int w, int h, std::vector<uint8_t> rgba, bool mips)
    : width(w), height(h), pixels(std::move(rgba)), mipmaps(mips) {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
}

std::shared_ptr<Texture> Texture::Load(std::string_view resourcePath) {
    RegisterLoader();
    auto texture = Resources::Load<Texture>(resourcePath);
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

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, bool mips) {
    std::string error;
    auto bytes = Files::ReadBytes(file);
    if (!bytes) {
        Log::Error("Failed to load texture '" + file.string() + "': cannot read the file.");
        return nullptr;
    }
    auto texture = FromEncoded(bytes->data(), bytes->size(), mips, error);
    if (!texture) {
        Log::Error("Failed to load texture '" + file.string() + "': " + error + ".");
        return nullptr;
    }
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
    texture->sourceBytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba, bool mips) {
    return std::make_shared<Texture>(w, h, std::move(rgba), mips);
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto texture = FromPixels(1, 1, {255, 255, 255, 255});
        texture->SetName("White");
        return texture;
    }();
    return white;
}

const std::vector<uint8_t>& Texture::Pixels() const {
    if (pixels.empty() && HasSource()) {
        Restore();
    }
    return pixels;
}

size_t Texture::CpuBytes() const {
    return pixels.size() + (sourceBytes ? sourceBytes->size() : 0);
}

bool Texture::Restore() const {
    Image image;
    std::string error;
    bool ok = false;
    if (sourceBytes) {
        ok = ImageCodec::Decode(sourceBytes->data(), sourceBytes->size(), image, error);
    } else if (auto bytes = Files::ReadBytes(sourceFile)) {
        ok = ImageCodec::Decode(bytes->data(), bytes->size(), image, error);
    } else {
        error = "cannot read the file";
    }
    if (ok && (image.width != width || image.height != height)) {
        ok = false;
        error = "its size changed";
    }
    if (!ok) {
        Log::Error("Failed to reload texture '" + (sourceFile.empty() ? name : sourceFile.string()) +
                   "': " + error + ".");
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        return false;
    }
    pixels = std::move(image.rgba);
    return true;
}

void Texture::SetPixels(int newWidth, int newHeight, std::vector<uint8_t> rgba) {
    sourceFile.clear(); // the pixels are the picture now
    sourceBytes.reset();
    width = newWidth;
    height = newHeight;
    pixels = std::move(rgba);
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    Changed();
}

void Texture::SetFilter(TextureFilter value) {
    filter = value;
    Changed();
}

void Texture::SetMipmaps(bool value) {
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<uint8_t>& upload = Pixels();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload.data());
    if (HasSource()) {
        std::vector<uint8_t>().swap(pixels); // on the GPU now; decoded again should it be needed
    }
    GLint magFilter = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint minFilter = magFilter;
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = filter == TextureFilter::Nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    }
    GLint wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
}

} // namespace engine
