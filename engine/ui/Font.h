// A typeface for labels, read with FreeType. Glyphs are rendered on first use as signed distance fields at
// one base size into the font's atlas, so text stays sharp at any size and scale and can be drawn with
// outline and shadow styles (FontMaterial) by the same shader. All measures are in ems (multiples of the font
// size).
//
// Fonts are shared (shared_ptr). Named fonts come from <assets>/Fonts/fonts.json ({"fonts": {"text":
// "Fonts/…"}}); a role "<name>Bold" there becomes the bold face of "<name>". They belong to the current world
// (FontCache), and all named fonts of a world share one atlas, so the text of a canvas goes out in one draw
// call whatever its fonts; a file two roles name (one role's bold face and another role of its own) is opened
// once and shared, glyphs included. Without a bold face, bold thickens the distance field. Main thread only.
#pragma once

#include "engine/ui/FontAtlas.h"

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Glyph {
    float advance = 0.0f;  // em
    glm::vec4 plane{0.0f}; // left, bottom, right, top of the glyph's quad from the pen on the baseline, em
    glm::vec2 uvMin{0.0f}; // texture coordinate of the quad's bottom-left corner
    glm::vec2 uvMax{0.0f}; // and of its top-right corner
    int page = -1;         // -1: nothing to draw (a space)
    bool rendered = false;
};

class Font {
public:
    static constexpr int BASE_SIZE = 48; // pixels per em of the distance fields
    static constexpr int SPREAD = 8;     // pixels of distance each side of an edge
    // Distance-field units (0.5 = SPREAD base pixels) per em, for outline widths and offsets.
    static constexpr float FIELD_PER_EM = BASE_SIZE / (2.0f * SPREAD);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null and logged ("Failed to load font '<file>': <reason>.") when the file does not read as a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& file);
    // A role of <assets>/Fonts/fonts.json ("text", "display"), opened once per world (each call without a
    // world opens it afresh); the system's DejaVu Sans when the role or its file is missing (logged once per
    // world).
    static std::shared_ptr<Font> Named(std::string_view role);
    static std::shared_ptr<Font> Default() { return Named("text"); }

    // A second face that draws into this font's atlas (its bold); null and logged when it does not load.
    std::shared_ptr<Font> LoadFaceSharingAtlas(const std::filesystem::path& file);
    const std::shared_ptr<Font>& Bold() const { return bold; }
    void SetBold(std::shared_ptr<Font> face) { bold = std::move(face); }

    const std::string& Name() const { return name; }
    float Ascender() const { return ascender; }
    float Descender() const { return descender; } // negative
    float LineHeight() const { return lineHeight; }
    bool HasCharacter(char32_t c) const;
    // Advance width in ems, from the outline's metrics (no rendering).
    float Advance(char32_t c);
    float Kerning(char32_t left, char32_t right) const;
    // The glyph with its atlas place, rendered now if needed.
    const Glyph& GetGlyph(char32_t c);

    FontAtlas& Atlas() { return *atlas; }

private:
    struct Face;
    Font(std::unique_ptr<Face> face, std::shared_ptr<FontAtlas> atlas, std::string name);
    static std::shared_ptr<Font> Open(const std::filesystem::path& file, std::shared_ptr<FontAtlas> atlas);
    Glyph& Entry(char32_t c);

    std::unique_ptr<Face> face;
    std::filesystem::path file; // what Open read
    std::shared_ptr<FontAtlas> atlas;
    std::shared_ptr<Font> bold;
    std::string name;
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineHeight = 1.2f;
    std::unordered_map<char32_t, Glyph> glyphs;
};

} // namespace engine
