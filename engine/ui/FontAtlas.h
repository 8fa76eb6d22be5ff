// The pages of signed-distance glyphs of one font (and its bold face): 1024 x 1024 textures filled row by row
// as glyphs are first needed. The page texture's own pixels are the CPU copy and the truth (glyphs are
// written straight into them, no second copy); Flush has changed pages uploaded again once per frame (before
// drawing), so rasterising many glyphs in a frame costs one upload per page. A page is one byte a pixel, the
// distance (128 is the glyph's edge, more is inside), in an alpha-only texture (TextureFormat::Alpha8): a
// quarter of what RGBA pages cost on both sides.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Texture;

class FontAtlas {
public:
    static constexpr int PAGE_PIXELS = 1024; // width and height of a page (not PAGE_SIZE: a C library macro)
    static constexpr int GAP = 1;            // empty pixels between glyphs

    // Copies a single-channel bitmap in; returns false only when it is larger than a page.
    bool Insert(int width, int height, const uint8_t* bitmap, int pitch, int& page, glm::ivec2& position);
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Hands changed pages to their textures.
    void Flush();
    // Flush on every atlas that exists (the UI renderer runs it once per canvas, after collecting its
    // glyphs).
    static void FlushAll();

    size_t PageCount() const { return pages.size(); }
    Texture* PageTexture(int page) const;
    const std::vector<uint8_t>& PagePixels(int page) const;

private:
    struct Page {
        std::shared_ptr<Texture> texture; // its pixels: one distance byte a pixel
        int cursorX = GAP;
        int cursorY = GAP;
        int rowHeight = 0;
        bool dirty = true;
    };
    Page& NewPage();
    std::vector<Page> pages;
};

} // namespace engine
