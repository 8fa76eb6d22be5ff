/*
 * Packs glyph bitmaps in rows onto fixed-size pages and puts off the texture upload. Insert writes
 * into the last page's pixels and marks that page dirty; Flush later reports the dirty pages to
 * their textures, so drawing has to come after it. The constructor and destructor keep a
 * process-wide list of atlases, which FlushAll walks.
 */
#include "engine/ui/FontAtlas.h"

#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {
namespace {
// Main thread only, like the fonts. Never destroyed: atlases held by static caches die after every other
// static.
std::vector<FontAtlas*>& LiveAtlases() {
    static auto* atlases = new std::vector<FontAtlas*>();
    return *atlases;
}
} // namespace

FontAtlas::FontAtlas() {
    LiveAtlases().push_back(this);
}

FontAtlas::~FontAtlas() {
    std::erase(LiveAtlases(), this);
}

void FontAtlas::FlushAll() {
    for (FontAtlas* atlas : LiveAtlases()) {
        atlas->Flush();
    }
}

FontAtlas::Page& FontAtlas::NewPage() {
    Page page;
    page.texture = Texture::FromPixels(
        PAGE_PIXELS, PAGE_PIXELS, std::vector<uint8_t>(static_cast<size_t>(PAGE_PIXELS) * PAGE_PIXELS, 0),
        false, TextureFormat::Alpha8);
    page.texture->SetName("Font page");
    pages.push_back(std::move(page));
    return pages.back();
}

bool FontAtlas::Insert(int width, int height, const uint8_t* bitmap, int pitch, int& pageIndex,
                       glm::ivec2& position) {
    // Counting the gap on both sides, the largest bitmap accepted is 1022 pixels each way.
    // Whatever passes this test fits an empty page, so the fresh page taken below needs no second
    // check.
    if (width + 2 * GAP > PAGE_PIXELS || height + 2 * GAP > PAGE_PIXELS) {
        return false;
    }
    if (pages.empty()) {
        NewPage();
    }
    Page* page = &pages.back();
    if (page->cursorX + width + GAP > PAGE_PIXELS) { // next row
        page->cursorX = GAP;
        page->cursorY += page->rowHeight + GAP;
        page->rowHeight = 0;
    }
    // Tested after the row wrap, because the wrap moves cursorY down. Space left on the old page
    // is not used again, since only the last page is filled.
    if (page->cursorY + height + GAP > PAGE_PIXELS) {
        page = &NewPage();
    }
    position = glm::ivec2(page->cursorX, page->cursorY);
    for (int y = 0; y < height; ++y) {
        // Source rows lie pitch bytes apart, which may be more than the width copied.
        const uint8_t* row = bitmap + static_cast<ptrdiff_t>(y) * pitch;
        uint8_t* out =
            page->texture->EditPixels() + static_cast<size_t>(position.y + y) * PAGE_PIXELS + position.x;
        std::copy(row, row + width, out);
    }
    page->cursorX += width + GAP;
    page->rowHeight = std::max(page->rowHeight, height);
    page->dirty = true;
    pageIndex = static_cast<int>(pages.size()) - 1;
    return true;
}

void FontAtlas::Flush() {
    for (auto& page : pages) {
        if (page.dirty) {
            page.texture->PixelsChanged();
            page.dirty = false;
        }
    }
}

const std::vector<uint8_t>& FontAtlas::PagePixels(int page) const {
    return pages[static_cast<size_t>(page)].texture->Pixels();
}

Texture* FontAtlas::PageTexture(int page) const {
    // An out-of-range index, such as the -1 of a glyph with nothing to draw, gives null.
    return page >= 0 && static_cast<size_t>(page) < pages.size()
               ? pages[static_cast<size_t>(page)].texture.get()
               : nullptr;
}

} // namespace engine
