/*
 * Opens font files with FreeType and turns characters into distance-field glyphs in an atlas that
 * several fonts can share. Named finds a role's file in the font list, reuses what the world's
 * FontCache already holds and falls back to a system font. Entry caches a character's advance when
 * it is first asked for, and GetGlyph adds the picture only once it is needed, so measuring text
 * renders nothing. Metrics and glyph rectangles are kept as fractions of the em, so callers scale
 * them by the text size.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/ui/DistanceField.h"
#include "engine/ui/FontCache.h"

namespace engine {
namespace {

constexpr const char* SYSTEM_FALLBACK = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* SYSTEM_FALLBACK_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Started once, on first use, and shared by all faces. A failed start is remembered as null, so it
// is logged once and not tried again.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            Log::Error("Failed to start FreeType: no glyphs can be drawn.");
            return static_cast<FT_Library>(nullptr);
        }
        return made;
    }();
    return library;
}

} // namespace

// Keeps the file's bytes and the FreeType face together. The destructor body runs before the
// members go, so the face is closed while its bytes still exist.
struct Font::Face {
    std::vector<uint8_t> bytes; // FreeType reads from these for the face's life
    FT_Face face = nullptr;
    ~Face() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

Font::Font(std::unique_ptr<Face> f, std::shared_ptr<FontAtlas> a, std::string n)
    : face(std::move(f)), atlas(std::move(a)), name(std::move(n)) {
    FT_Face ft = face->face;
    // Falls back to 1000 so that the divisions below never divide by zero.
    float units = static_cast<float>(ft->units_per_EM > 0 ? ft->units_per_EM : 1000);
    ascender = static_cast<float>(ft->ascender) / units;
    descender = static_cast<float>(ft->descender) / units;
    lineHeight = static_cast<float>(ft->height) / units;
    // The descender is negative below the baseline, so subtracting it adds: 0.9 - (-0.2) gives a
    // line height of 1.1.
    if (lineHeight <= 0.0f) {
        lineHeight = ascender - descender;
    }
}

// Defined here because deleting a Face needs its full definition, which is in this file.
Font::~Font() = default;

// Each failure is logged and gives null, which Named relies on to move on to the fallback. A null
// atlas means that the font gets a new one of its own.
std::shared_ptr<Font> Font::Open(const std::filesystem::path& file, std::shared_ptr<FontAtlas> atlas) {
    auto fail = [&](const std::string& reason) {
        Log::Error("Failed to load font '" + file.string() + "': " + reason + ".");
        return std::shared_ptr<Font>();
    };
    if (Library() == nullptr) {
        return fail("FreeType did not start");
    }
    auto bytes = Files::ReadBytes(file);
    if (!bytes) {
        return fail("cannot read the file");
    }
    auto face = std::make_unique<Face>();
    // The bytes must reach their final place before FreeType opens them, as it keeps the pointer.
    // Passing the unique_ptr on later does not move them.
    face->bytes = std::move(*bytes);
    if (FT_New_Memory_Face(Library(), face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                           &face->face) != 0) {
        // Leaves nothing for the destructor to close.
        face->face = nullptr;
        return fail("not a font FreeType reads");
    }
    if (!FT_IS_SCALABLE(face->face)) {
        return fail("not an outline font");
    }
    // A width of 0 means the same as the height. Glyphs are rendered at this one size, and the
    // distance field lets them be drawn at others.
    FT_Set_Pixel_Sizes(face->face, 0, BASE_SIZE);
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    std::string fontName =
        face->face->family_name != nullptr ? face->face->family_name : file.stem().string();
    if (face->face->style_name != nullptr) {
        fontName += std::string(" ") + face->face->style_name;
    }
    auto font = std::shared_ptr<Font>(
        new Font(std::move(face), atlas ? atlas : std::make_shared<FontAtlas>(), fontName));
    // Named compares this path to find a file that is already open.
    font->file = file;
    return font;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
    return Open(file, nullptr);
}

std::shared_ptr<Font> Font::LoadFaceSharingAtlas(const std::filesystem::path& file) {
    return Open(file, atlas);
}

// The fallback is cached under the role like a regular result, so its warning comes once per role
// and world. A null result is not cached, and the next call tries again.
std::shared_ptr<Font> Font::Named(std::string_view role) {
    // The world's fonts; without a world the font is opened for this caller alone.
    FontCache* cache = World::HasCurrent() ? &World::Current().Service<FontCache>() : nullptr;
    if (cache != nullptr) {
        if (auto it = cache->fonts.find(role); it != cache->fonts.end()) {
            return it->second;
        }
    }
    std::string regularFile, boldFile;
    // Expects an object "fonts" that maps roles to files, with the bold face under the role's name
    // plus "Bold": "text" and "textBold". A missing list or entry leaves the name empty.
    if (auto text = Resources::LoadText("Fonts/fonts")) {
        if (auto doc = Json::Parse(*text); doc && doc->contains("fonts") && (*doc)["fonts"].is_object()) {
            const auto& fonts = (*doc)["fonts"];
            regularFile = Json::Get<std::string>(fonts, role, "");
            boldFile = Json::Get<std::string>(fonts, std::string(role) + "Bold", "");
        }
    }
    auto inAssets = [](const std::string& relative) -> std::filesystem::path {
        auto normal = Resources::Normalize(relative);
        return normal ? Paths::AssetsDir() / *normal : std::filesystem::path();
    };
    // Every named font of a world draws into one atlas, so text of all fonts on a canvas batches together.
    std::shared_ptr<FontAtlas> shared;
    if (cache != nullptr) {
        if (!cache->atlas) {
            cache->atlas = std::make_shared<FontAtlas>();
        }
        shared = cache->atlas;
    } else {
        shared = std::make_shared<FontAtlas>();
    }
    // A file the world has open already, as a role or a role's bold face, in the same atlas ("textBold" is
    // "text"'s bold): shared rather than read and rendered again. Only a font without a bold face of its own.
    auto opened = [cache, &shared](const std::filesystem::path& path) -> std::shared_ptr<Font> {
        if (cache == nullptr) {
            return nullptr;
        }
        for (const auto& [other, font] : cache->fonts) {
            for (const std::shared_ptr<Font>& face : {font, font->Bold()}) {
                // A font with a bold face of its own is passed over, because sharing it would hand
                // that bold face to the other role as well.
                if (face && face->bold == nullptr && face->atlas == shared && face->file == path) {
                    return face;
                }
            }
        }
        return nullptr;
    };
    std::shared_ptr<Font> font;
    if (!regularFile.empty()) {
        const std::filesystem::path regular = inAssets(regularFile);
        // With a bold file to attach, the regular font is opened anew: SetBold on a shared one
        // would change it for the role that already uses it.
        font = boldFile.empty() ? opened(regular) : nullptr;
        if (!font) {
            font = Open(regular, shared);
        }
        if (font && !boldFile.empty()) {
            const std::filesystem::path boldPath = inAssets(boldFile);
            auto face = opened(boldPath);
            font->SetBold(face ? face : font->LoadFaceSharingAtlas(boldPath));
        }
    }
    if (!font) {
        Log::Warning("No font for the role '" + std::string(role) + "' in the assets; using " +
                     SYSTEM_FALLBACK + ".");
        font = Open(SYSTEM_FALLBACK, shared);
        if (font && Files::Exists(SYSTEM_FALLBACK_BOLD)) {
            font->SetBold(font->LoadFaceSharingAtlas(SYSTEM_FALLBACK_BOLD));
        }
    }
    if (font && cache != nullptr) {
        cache->fonts[std::string(role)] = font;
    }
    return font;
}

bool Font::HasCharacter(char32_t c) const {
    return FT_Get_Char_Index(face->face, c) != 0;
}

// Fills in the advance only; rendered stays unset for GetGlyph. A character the font lacks has
// index 0, the font's missing-glyph shape, and a failed load is cached too, with the default
// advance.
Glyph& Font::Entry(char32_t c) {
    auto it = glyphs.find(c);
    if (it != glyphs.end()) {
        return it->second;
    }
    Glyph glyph;
    FT_UInt index = FT_Get_Char_Index(face->face, c);
    if (FT_Load_Glyph(face->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        // FreeType gives the advance in 64ths of a pixel. A value of 1280 is 20 pixels, which at a
        // BASE_SIZE of 40 would be 0.5 em.
        glyph.advance = static_cast<float>(face->face->glyph->advance.x) / 64.0f / BASE_SIZE;
    }
    return glyphs.emplace(c, glyph).first->second;
}

float Font::Advance(char32_t c) {
    return Entry(c).advance;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (!FT_HAS_KERNING(face->face)) {
        return 0.0f;
    }
    FT_Vector kern{};
    FT_Get_Kerning(face->face, FT_Get_Char_Index(face->face, left), FT_Get_Char_Index(face->face, right),
                   FT_KERNING_UNSCALED, &kern);
    // Unscaled kerning is in font units, so -100 in a font of 2000 units per em is -0.05 em,
    // pulling the pair together.
    return static_cast<float>(kern.x) / static_cast<float>(face->face->units_per_EM);
}

const Glyph& Font::GetGlyph(char32_t c) {
    Glyph& glyph = Entry(c);
    if (glyph.rendered) {
        return glyph;
    }
    // Set before the work starts, so a space or a glyph that fails is not tried again on each
    // call.
    glyph.rendered = true;
    FT_UInt index = FT_Get_Char_Index(face->face, c);
    if (FT_Load_Glyph(face->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->face->glyph->outline.n_points == 0) {
        return glyph; // nothing to draw (a space) or no outline
    }
    // Rasterised, then turned into a distance field here: FreeType's own field renderers cost one to four
    // milliseconds a glyph, and a screen's first frame waits for all of its glyphs.
    if (FT_Render_Glyph(face->face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        Log::Warning("Failed to render glyph U+" + std::to_string(static_cast<unsigned>(c)) + " of '" + name +
                     "': FreeType refused it.");
        return glyph;
    }
    const FT_Bitmap& bitmap = face->face->glyph->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return glyph;
    }
    std::vector<uint8_t> field = DistanceField::FromCoverage(
        bitmap.buffer, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch, SPREAD);
    int width = static_cast<int>(bitmap.width) + 2 * SPREAD;
    int height = static_cast<int>(bitmap.rows) + 2 * SPREAD;
    int page = -1;
    glm::ivec2 at(0);
    // Without a place in the atlas the glyph keeps its advance, so text still spaces correctly,
    // but it gets no rectangle or page.
    if (!atlas->Insert(width, height, field.data(), width, page, at)) {
        return glyph;
    }
    // FreeType places the bitmap by its left edge and its top above the baseline; the padding
    // pushes both outwards. With SPREAD 4, a 20 x 30 bitmap at left 2 and top 30 becomes 28 x 38
    // and spans -2 to 26 across and -4 to 34 up, before the division by BASE_SIZE.
    float left = static_cast<float>(face->face->glyph->bitmap_left - SPREAD);
    float top = static_cast<float>(face->face->glyph->bitmap_top + SPREAD);
    glyph.plane = glm::vec4(left, top - height, left + width, top) / static_cast<float>(BASE_SIZE);
    float size = static_cast<float>(FontAtlas::PAGE_PIXELS);
    // Plane y goes up while atlas rows go down, so uvMin takes the bottom row and its y is the
    // larger one. A 28 x 38 field at (100, 200) runs from (100, 238) to (128, 200), each divided
    // by the page size.
    glyph.uvMin = glm::vec2(at.x / size, (at.y + height) / size);
    glyph.uvMax = glm::vec2((at.x + width) / size, at.y / size);
    glyph.page = page;
    return glyph;
}

} // namespace engine
